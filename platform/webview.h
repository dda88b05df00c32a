// The in-app web view, a stand-in: a rectangle of the stage that shows a
// fetched page as the page reader gives it (platform/page.h): paragraphs
// wrapped to the view, tables with their columns aligned and their header
// once; scrolled line by line by dragging, until it is disposed.
//
// The page is fetched through the HTTP client, so it obeys the same address
// rules; a page that fails to load leaves the view empty. It is read on a
// thread of its own and handed back through the stage's inbox, so a long page
// never stops the frames; dispose() waits for a read still running.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/http.h"
#include "platform/page.h"

namespace platform {

class Stage;

class WebView {
 public:
  WebView(Stage& stage, HttpClient& http);
  ~WebView();  // dispose()
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Where on the stage the view shows; an invalid rectangle takes it off the stage.
  void set_view_port(Rect port);
  // Fetches a page under the client's base address and shows it.
  void load(std::string path);
  // Off the stage for good; a page still on its way is dropped.
  void dispose();

  // The page shown, and as plain text (Page::text).
  const Page& page() const { return page_; }
  const std::string& text() const { return text_; }
  void scroll_to(int first_line);
  int first_line() const { return first_; }
  int line_count() const;

  struct Line;     // one line of the view: a paragraph's, or a table row's cells
  struct Columns;  // where a table's columns stand

 private:
  void read(std::string html);
  void show(Page page);
  void build_lines();
  void layout();

  Stage& stage_;
  HttpClient& http_;
  DisplayPtr view_;  // "webview" on the stage while the port is set
  Rect port_;
  Page page_;
  std::string text_;
  std::vector<Line> lines_;
  std::vector<Columns> columns_;  // one per table
  double lines_width_ = -1;       // the width lines_ were built for
  int first_ = 0;
  bool dragging_ = false;
  double drag_from_ = 0;
  int drag_first_ = 0;
  std::thread reader_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
