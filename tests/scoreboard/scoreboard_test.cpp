// The score ticker, the scoreboard scene and the full list, against a small
// local server whose answers each test chooses: the count, the document (in
// windows-1254, as the game server sends it) and the list page.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/advert_stage.h"
#include "platform/adverts.h"
#include "platform/http.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "platform/webview.h"
#include "shell/anasahne.h"
#include "shell/score_list.h"
#include "shell/scoreboard.h"
#include "support.h"

using namespace platform;

namespace {

// Ten entries, best first; the first nicknames in windows-1254 bytes.
const char* const kNicks1254[] = {
    "\xC7"
    "a\xF0r\xFD",
    "\xDE"
    "eyma",
    "G\xFCl\xFE"
    "en",
    "\xDDpek",
    "\xD6yk\xFC",
    "ali",
    "veli",
    "ay\xFE"
    "e",
    "mehmet",
    "zeynep"};
const char* const kNicks[] = {"Çağrı", "Şeyma", "Gülşen", "İpek", "Öykü", "ali", "veli", "ayşe", "mehmet", "zeynep"};

std::string document(int entries) {
  std::string d = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n<skorlar>\n";
  for (int i = 0; i < entries; ++i) {
    d += "  <skorb><kulad>" + std::string(kNicks1254[i % 10]) + "</kulad><tarih>" + std::to_string(10 + i) +
         ".12.2025</tarih><skor>" + std::to_string((entries - i) * 100) + "</skor></skorb>\n";
  }
  return d + "</skorlar>\n";
}

// The stand-in of the game server for these tests.
struct BoardServer {
  test::LocalServer server;
  std::mutex mu;
  std::string count_body = "sonuc=1&sayi=10";
  std::string doc_body = document(10);
  std::atomic<int> counts{0}, documents{0}, pages{0};
  test::Gate* doc_gate = nullptr;  // when set, the document waits for it

  BoardServer() {
    auto& h = server.http;
    h.Post("/lumounic.asp",
           [](const httplib::Request&, httplib::Response& r) { r.set_content("unicgelen=0", "text/plain"); });
    h.Get("/lumobord.asp", [this](const httplib::Request&, httplib::Response& r) {
      ++counts;
      std::lock_guard<std::mutex> lock(mu);
      r.set_content(count_body, "text/plain; charset=windows-1254");
    });
    h.Get("/lumoboard.xml", [this](const httplib::Request&, httplib::Response& r) {
      ++documents;
      if (doc_gate) doc_gate->wait();
      std::lock_guard<std::mutex> lock(mu);
      r.set_content(doc_body, "text/xml; charset=windows-1254");
    });
    h.Get("/lumopuan.asp", [this](const httplib::Request&, httplib::Response& r) {
      ++pages;
      r.set_content(
          "<html><body><h1>T\xDCM L\xDDSTE</h1><p>1 \xC7"
          "a\xF0r\xFD 1000</p></body></html>",
          "text/html; charset=windows-1254");
    });
    h.Get("/", [](const httplib::Request&, httplib::Response& r) { r.set_content("fairy-server", "text/plain"); });
    server.start();
  }
  void answer(std::string count, std::string doc) {
    std::lock_guard<std::mutex> lock(mu);
    count_body = std::move(count);
    doc_body = std::move(doc);
  }
};

// The game as the program builds it, booted to the main screen.
struct Game {
  BoardServer server;
  Stage stage;
  Library library;
  std::unique_ptr<HttpClient> http;
  TimerScheduler scheduler;
  std::unique_ptr<AdService> ads;
  std::unique_ptr<StageAdDrawing> drawing;
  std::shared_ptr<shell::Anasahne> root;

  explicit Game(AdFill fill = AdFill::fill) {
    stage.setHoldForWork(true);
    library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols");
    HttpSettings hs;
    hs.base_url = server.server.base();
    http = std::make_unique<HttpClient>(stage.inbox(), hs);
    AdSettings as;
    as.fill = fill;
    as.consent = ConsentMode::given;
    ads = std::make_unique<AdService>(stage.inbox(), scheduler, as);
    drawing = std::make_unique<StageAdDrawing>(stage, *ads);
    ads->set_drawing(drawing.get());

    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.http = http.get();
    s.scheduler = &scheduler;
    s.ads = ads.get();
    shell::SceneTable scenes;
    scenes.load(FAIRY_SOURCE_DIR "/assets/scenes.xml");
    root = std::make_shared<shell::Anasahne>(s, std::move(scenes));
    shell::install_scoreboard(library, *root);
    stage.top()->addChild(root);
    root->gotoScene(1);
    for (int i = 0; i < 50 && root->scene() != 2; ++i) settle();
  }
  ~Game() {
    stage.top()->removeChild(root.get());
    root.reset();
    drawing.reset();
    ads.reset();
    http->shutdown();
  }

  // Lets every answer in flight arrive and a few frames pass.
  void settle(double ms = 200) { stage.advanceBy(ms); }

  std::shared_ptr<shell::ScoreList> list(const char* path) {
    return std::dynamic_pointer_cast<shell::ScoreList>(root->find(path));
  }
  void tap(const char* path) {
    auto o = root->find(path);
    ASSERT_TRUE(o) << path;
    Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
  }
  bool onTop(const char* name) { return bool(stage.top()->getChildByName(name)); }
};

// The row clips of a list, in the order they were added.
std::vector<DisplayPtr> rows(const DisplayPtr& list) {
  std::vector<DisplayPtr> out;
  for (const auto& c : list->children())
    if (c->getChildByName("sira_txt")) out.push_back(c);
  return out;
}

std::string text(const DisplayPtr& row, const char* field) {
  auto f = std::dynamic_pointer_cast<TextField>(row->getChildByName(field));
  return f ? f->text() : "<none>";
}

TEST(ScoreRows, CountIsCappedByDocumentAndBoard) {
  struct {
    double dosyano;
    int entries, expected;
  } cases[] = {{10, 10, 10}, {0, 10, 0}, {25, 3, 3}, {1e12, 30, 10}, {-2, 10, 0}, {NAN, 10, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(shell::rows_to_build(c.dosyano, c.entries, 10), c.expected) << c.dosyano << " " << c.entries;
}

// Both lists: ten entries give rows 1 to 10, 33 apart, in document order.
TEST(ScoreLists, TenEntriesOnTickerAndBoard) {
  struct {
    int scene;
    const char* path;
    double x, last_y;
  } lists[] = {{2, "akanboard.akanmc", 0, 297}, {16, "scoreboard", 5, 447}};
  Game g;
  ASSERT_EQ(g.root->scene(), 2);
  for (const auto& l : lists) {
    SCOPED_TRACE(l.path);
    g.root->gotoScene(l.scene);
    g.settle();
    auto list = g.list(l.path);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentFrame(), 2);
    auto r = rows(list);
    ASSERT_EQ(r.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(text(r[i], "sira_txt"), std::to_string(i + 1) + " *");
      EXPECT_EQ(text(r[i], "kulad_txt"), kNicks[i]);
      EXPECT_EQ(text(r[i], "tarih_txt"), std::to_string(10 + i) + ".12.2025");
      EXPECT_EQ(text(r[i], "skor_txt"), std::to_string((10 - i) * 100));
      EXPECT_EQ(r[i]->x, l.x);
      EXPECT_EQ(r[i]->y, l.last_y - 33 * (9 - i));
      for (const char* f : {"sira_txt", "kulad_txt", "tarih_txt", "skor_txt"})
        EXPECT_FALSE(r[i]->getChildByName(f)->mouseEnabled) << f;
    }
  }
  EXPECT_TRUE(g.root->dosyano == 10);
  EXPECT_EQ(g.server.documents, 2);  // one document per list
}

// The count decides how many rows a list builds; the board never holds more
// rows than it has room for, whatever the count says.
TEST(ScoreLists, RowsFollowTheCountWithinTheDocumentAndTheBoard) {
  struct {
    const char* count;
    int entries;
    size_t rows;
  } cases[] = {
      {"sonuc=1&sayi=0", 10, 0},               // frame 2, the document fetched, no row
      {"sonuc=1&sayi=25", 3, 3},               // only the entries there are
      {"sonuc=1&sayi=1000000000000", 40, 10},  // a huge count: the board's room
      {"sonuc=1&sayi=1e308", 40, 10},
      {"sonuc=1&sayi=abc", 10, 0},  // not a number
      {"sonuc=1", 10, 0},           // no count at all
  };
  Game g;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    g.server.answer(c.count, document(c.entries));
    int docs = g.server.documents;
    g.root->gotoScene(16);
    g.settle();
    auto list = g.list("scoreboard");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentFrame(), 2);
    EXPECT_EQ(g.server.documents, docs + 1);
    EXPECT_EQ(rows(list).size(), c.rows);
    g.root->gotoScene(2);
    g.settle();
  }
}

// Only a count of exactly "1" moves a list on; otherwise it waits on frame 1.
TEST(ScoreLists, CountOtherThanOneLeavesTheListWaiting) {
  Game g;
  for (const char* count : {"sonuc=1 &sayi=10", "sonuc=0&sayi=10", "sonuc=11&sayi=10", "sayi=10", "junk"}) {
    SCOPED_TRACE(count);
    g.server.answer(count, document(10));
    int docs = g.server.documents;
    g.root->gotoScene(16);
    g.settle();
    auto list = g.list("scoreboard");
    EXPECT_EQ(list->currentFrame(), 1);
    EXPECT_EQ(g.server.documents, docs);
    EXPECT_TRUE(rows(list).empty());
    g.root->gotoScene(2);
    g.settle();
  }
}

TEST(ScoreLists, MalformedDocumentShowsNoRowAndSaysSo) {
  Game g;
  for (const char* doc : {"<skorlar><skorb><kulad>ali</kulad>", "not xml at all", ""}) {
    SCOPED_TRACE(doc);
    g.server.answer("sonuc=1&sayi=10", doc);
    testing::internal::CaptureStderr();
    g.root->gotoScene(16);
    g.settle();
    std::string err = testing::internal::GetCapturedStderr();
    auto list = g.list("scoreboard");
    EXPECT_EQ(list->currentFrame(), 2);
    EXPECT_TRUE(rows(list).empty());
    EXPECT_NE(err.find("lumoboard.xml is not well-formed"), std::string::npos) << err;
    g.root->gotoScene(2);
    g.settle();
  }
}

// Entries short of a field: rows stop where any of the three runs out.
TEST(ScoreLists, EntriesShortOfAFieldGiveOnlyWholeRows) {
  Game g;
  g.server.answer("sonuc=1&sayi=3",
                  "<s><skorb><kulad>a</kulad><tarih>1</tarih><skor>30</skor></skorb>"
                  "<skorb><kulad>b</kulad><skor>20</skor></skorb>"
                  "<skorb><kulad>c</kulad><tarih>3</tarih><skor>10</skor></skorb></s>");
  g.root->gotoScene(16);
  g.settle();
  auto r = rows(g.list("scoreboard"));
  ASSERT_EQ(r.size(), 2u);
  // The i-th of each in the whole document: the second row takes the third date.
  EXPECT_EQ(text(r[1], "kulad_txt"), "b");
  EXPECT_EQ(text(r[1], "tarih_txt"), "3");
  EXPECT_EQ(text(r[1], "skor_txt"), "20");
}

// A list on frame 2 fetches nothing more: a second count brings no rows twice.
TEST(ScoreLists, FrameTwoIsReachedOnce) {
  Game g;
  g.root->gotoScene(16);
  g.settle();
  auto list = g.list("scoreboard");
  int docs = g.server.documents;
  list->gonder2();
  g.settle();
  EXPECT_EQ(g.server.documents, docs);
  EXPECT_EQ(rows(list).size(), 10u);
}

// Answers that come after the player left the scoreboard touch nothing.
TEST(ScoreLists, LateAnswersAfterLeavingTheScene) {
  Game g;
  // The count comes back after scene 16 has gone.
  g.root->gotoScene(16);
  std::weak_ptr<shell::ScoreList> board = g.list("scoreboard");
  int docs = g.server.documents;
  g.root->gotoScene(2);
  g.settle();
  EXPECT_TRUE(board.expired());
  EXPECT_EQ(g.server.documents, docs + 1);  // the new ticker's only

  // The document comes back after scene 16 has gone.
  test::Gate gate;
  g.server.doc_gate = &gate;
  g.stage.setHoldForWork(false);
  g.root->gotoScene(16);
  board = g.list("scoreboard");
  ASSERT_TRUE(test::pump_until(g.stage.inbox(), [&] { return g.server.documents == docs + 2; }));
  g.root->gotoScene(2);
  EXPECT_TRUE(board.expired());
  gate.open();
  g.stage.setHoldForWork(true);
  g.settle();
  g.server.doc_gate = nullptr;
  EXPECT_EQ(rows(g.list("akanboard.akanmc")).size(), 10u);
}

// The ticker shows only rows inside its window, however far it has scrolled.
TEST(Ticker, ScrollsRowsThroughItsWindowOnly) {
  Game g;
  auto board = g.root->child("akanboard");
  auto list = g.list("akanboard.akanmc");
  ASSERT_TRUE(board && list);
  Rect window = board->getChildByName("pencere")->stageBounds();
  // The main screen gives the ticker x 430 to 790, y 120 to 460 (its border
  // stroke may stand out by half its width).
  Rect art = board->getChildByName("kapak")->stageBounds();
  EXPECT_GE(art.x, 429);
  EXPECT_LE(art.right(), 791);
  EXPECT_GE(art.y, 119);
  EXPECT_LE(art.bottom(), 461);
  EXPECT_TRUE(window.x >= art.x && window.right() <= art.right() && window.y >= art.y &&
              window.bottom() <= art.bottom());
  int seen_inside = 0, seen_hidden = 0;
  double first_y = list->y;
  for (int frame = 0; frame < 700; ++frame) {
    g.stage.advanceBy(1000.0 / g.stage.frameRate());
    for (const auto& r : rows(list)) {
      double top = r->localToGlobal({0, 0}).y;
      bool overlaps = top + 33 > window.y && top < window.bottom();
      EXPECT_EQ(r->visible, overlaps) << "frame " << frame << " row top " << top;
      if (top >= window.y && top + 33 <= window.bottom()) {
        EXPECT_EQ(r->alpha, 1.0);
        ++seen_inside;
      }
      if (!overlaps) ++seen_hidden;
    }
  }
  EXPECT_GT(seen_inside, 0);
  EXPECT_GT(seen_hidden, 0);
  EXPECT_NE(list->y, first_y);  // it moves
}

// Scene 16 to 17 and back: the banner on both, the web view on 17 only, the
// interstitial on the way out when one is loaded.
TEST(FullList, OpensTheWebViewAndLeavesThroughEv2) {
  for (AdFill fill : {AdFill::fill, AdFill::nofill}) {
    SCOPED_TRACE(fill == AdFill::fill ? "fill" : "nofill");
    bool fills = fill == AdFill::fill;
    Game g(fill);
    g.settle(3000);  // the banner and the interstitial have loaded (or failed)
    EXPECT_FALSE(g.onTop("adbanner"));
    g.root->gotoScene(16);
    g.settle();
    EXPECT_EQ(g.onTop("adbanner"), fills);
    g.tap("tumliste");
    EXPECT_EQ(g.root->scene(), 17);
    g.settle();
    EXPECT_EQ(g.onTop("adbanner"), fills);
    auto browser = g.root->childAs<shell::Browser>("browser");
    ASSERT_TRUE(browser && browser->webview);
    auto view = g.stage.top()->getChildByName("webview");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->x, 220);
    EXPECT_EQ(view->y, 90);
    EXPECT_EQ(g.server.pages, 1);
    EXPECT_NE(browser->webview->text().find("TÜM LİSTE"), std::string::npos) << browser->webview->text();

    g.tap("ev2");
    EXPECT_EQ(g.root->scene(), 2);
    EXPECT_FALSE(g.onTop("webview"));
    EXPECT_FALSE(browser->webview);
    g.settle();
    EXPECT_EQ(g.onTop("advert"), fills);
    EXPECT_FALSE(g.onTop("adbanner"));
  }
}

TEST(Scoreboard, FollowsTheLanguageAndGoesHome) {
  Game g;
  g.root->dil = "eng";
  g.root->gotoScene(16);
  auto caption = std::dynamic_pointer_cast<TextField>(g.root->find("tumliste.caption"));
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "FULL LIST");
  EXPECT_TRUE(g.root->find("scoreboard.baslik_en")->visible);
  EXPECT_FALSE(g.root->find("scoreboard.baslik_tr")->visible);
  g.tap("ev");
  EXPECT_EQ(g.root->scene(), 2);
}

}  // namespace
