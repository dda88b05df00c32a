/*
 * Runs the ticker board, the web view with the full list, and the buttons that lead between them.
 * Installing registers the clip classes and fills the root's hooks; the hooks then wire the
 * buttons and ask the score lists for their rows when the root calls them. The ticker is clipped
 * again on each frame, while the web view lives from the clip's set-up until the home button or
 * the clip's disposal closes it.
 */
#include "shell/scoreboard.h"

#include <algorithm>

#include "platform/adverts.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/webview.h"
#include "server/exchange.h"
#include "shell/score_list.h"

namespace shell {

// ---- the ticker board ----

void AkanBoard::setup() {
  // Clip once at set-up, so the rows are right before the first frame callback comes.
  clipRows();
  if (platform::Stage* st = stage()) st->addEnterFrame(this, "pencere", [this] { clipRows(); });
}

void AkanBoard::clipRows() {
  auto list = getChildByName("akanmc");
  auto window = getChildByName("pencere");
  if (!list || !window) return;
  platform::Rect w = window->boundsIn(this);
  if (!w.valid) return;
  for (const auto& row : list->children()) {
    // Row positions are relative to the list, so the list's own offset and scale bring them into
    // the board's coordinates, where the window was measured.
    double top = list->y + row->y * list->scaleY;
    // The smaller distance counts, from the row's bottom to the window's top or from the row's top
    // to the window's bottom. With a window from 100 to 200, a row at 180 has min(113, 20) = 20
    // units inside and gets alpha 20/33, about 0.61; a row at 210 gives -10 and is hidden.
    double inside = std::min(top + kRowStep - w.y, w.bottom() - top);  // below 0: out of the window
    row->visible = inside > 0;
    row->alpha = std::clamp(inside / kRowStep, 0.0, 1.0);
  }
}

// ---- the full score list ----

Browser::Browser(Anasahne& root) : root_(root) {}
// Defined here because the header only declares WebView, and unique_ptr needs the full type to
// delete it.
Browser::~Browser() = default;

void Browser::setup() {
  Services& s = root_.services();
  // Without a stage or HTTP client the clip stays empty; closeWebview accepts the null webview.
  if (!s.stage || !s.http) return;
  webview = std::make_unique<platform::WebView>(*s.stage, *s.http);
  webview->set_view_port(kViewPort);
  webview->load(server::paths::puanlist);
}

void Browser::closeWebview() {
  // Closing twice is expected: evv27 closes the view, and onDispose calls here again when the clip
  // goes.
  if (!webview) return;
  webview->set_view_port(platform::Rect{});
  webview->dispose();
  webview.reset();
}

void Browser::onDispose() {
  closeWebview();  // however scene 17 is left, the view goes with it
  MovieClip::onDispose();
}

// ---- buttons ----

void DilButton::setup() { platform::setText(*this, "caption", root_.english() ? eng_ : trk_); }

// ---- root handlers ----

void evv(Anasahne& root) { root.gotoScene(2); }

void tvv(Anasahne& root) { root.nextScene(); }

void evv27(Anasahne& root) {
  if (auto b = root.childAs<Browser>("browser")) b->closeWebview();
  if (root.interstitial && root.interstitial->is_loaded()) root.interstitial->show();
  root.gotoScene(2);  // the main screen lies under the advert
}

// ---- install ----

namespace {

void onDown(Anasahne& root, const char* button, void (*handler)(Anasahne&)) {
  if (auto b = root.child(button))
    b->on(platform::PointerKind::Down, [&root, handler](const platform::PointerEvent&) { handler(root); });
}

void requestRows(const platform::DisplayPtr& list) {
  // The cast yields null for a missing child or one of another class, and then no request is sent.
  if (auto l = std::dynamic_pointer_cast<ScoreList>(list)) l->gonder2();
}

}  // namespace

void install_scoreboard(platform::Library& library, Anasahne& root) {
  register_score_lists(library, root);
  library.register_class(AkanBoard::kClass, [] { return std::make_shared<AkanBoard>(); });
  library.register_class(Browser::kClass, [&root] { return std::make_shared<Browser>(root); });
  library.register_class("skorev_btn_325",
                         [&root] { return std::make_shared<DilButton>(root, "ANA EKRAN", "MAIN SCREEN"); });
  library.register_class("tumliste_btn_327",
                         [&root] { return std::make_shared<DilButton>(root, "TÜM LİSTE", "FULL LIST"); });

  // The list is looked up when the hook runs, not now, so the request goes to the ticker that
  // exists then.
  root.hooks.tickerRequest = [&root] { requestRows(root.find("akanboard.akanmc")); };
  root.hooks.sceneEntry[16] = [&root] {
    onDown(root, "ev", evv);
    onDown(root, "tumliste", tvv);
    requestRows(root.child("scoreboard"));
  };
  root.hooks.sceneEntry[17] = [&root] { onDown(root, "ev2", evv27); };
}

}  // namespace shell
