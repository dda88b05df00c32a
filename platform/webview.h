// The in-app web view, a stand-in: a rectangle of the stage that shows the
// text of a fetched page (tags stripped), scrolled by dragging, until it is
// disposed. The page is fetched through the HTTP client, so it obeys the same
// address rules; a page that fails to load leaves the view empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/http.h"

namespace platform {

class Stage;
class TextField;

// The readable text of an HTML page: no tags, scripts or styles; entities
// decoded; block ends become line ends; runs of blanks become one.
std::string html_to_text(std::string_view html);

class WebView {
 public:
  WebView(Stage& stage, HttpClient& http);
  ~WebView();  // dispose()
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Where on the stage the view shows; an invalid rectangle takes it off the stage.
  void set_view_port(Rect port);
  // Fetches a page under the client's base address and shows its text.
  void load(std::string path);
  // Off the stage for good; a page still on its way is dropped.
  void dispose();

  const std::string& text() const { return text_; }
  void scroll_to(int first_line);
  int first_line() const { return first_; }

 private:
  void layout();

  Stage& stage_;
  HttpClient& http_;
  DisplayPtr view_;  // "webview" on the stage while the port is set
  std::shared_ptr<TextField> field_;
  Rect port_;
  std::string text_;
  std::vector<std::string> lines_;
  int first_ = 0;
  bool dragging_ = false;
  double drag_from_ = 0;
  int drag_first_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
