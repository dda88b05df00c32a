// The page reader and the web view that shows what it reads.
#include <gtest/gtest.h>

#include "platform/page.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/webview.h"
#include "support.h"

namespace {

using platform::Stage;
using Rows = std::vector<std::vector<std::string>>;

TEST(PageText, TagsStrippedEntitiesDecoded) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<html><head><title>Skor</title><style>td{color:red}</style><script>var a='<b>';</script></head>"
       "<body><table><tr><td>1</td><td>Ayşe</td></tr><tr><td>2</td><td>Ömer</td></tr></table></body></html>",
       "1 Ayşe\n2 Ömer"},
      {"a &amp; b &lt;c&gt; &#305;&#x131; &nbsp;&quot;x&quot;", "a & b <c> ıı \"x\""},
      {"bad &bogus; &#xZZ; & alone", "bad &bogus; ZZ; & alone"},  // what cannot be read reads as nothing
      {"one<br>two<p>three</p>  four\n\n five", "one\ntwo\nthree\nfour five"},
      {"<!-- hidden --><b>bold</b> text", "bold text"},
      {"cut <a href=\"x", "cut"},  // a tag cut off
      {"<script>never closed", ""},
      {"<div><div><div>deep</div></div></div><SCRIPT>x</SCRIPT><Style>y</Style>after", "deep\nafter"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::html_to_text(c.html), c.text) << c.html;
}

// A score page as the game server serves one: the title once (the head never
// shows), the header once, every row with its cells, no script or style.
TEST(PageReader, KeepsTheTableWithItsHeaderOnce) {
  const char* html =
      "<!DOCTYPE html><html><head><meta charset=\"windows-1254\"><title>Skor listesi</title>"
      "<style>td{padding:3px} </style><script>document.write('<td>not a cell</td>');</script></head>\n"
      "<body><h1>Skor listesi</h1>\n<table>\n"
      "<tr><th>Sıra</th><th>Takma ad</th><th>Skor</th></tr>\n"
      "<tr><td>1</td><td>Çağrı &amp; co</td><td>3000</td></tr>\n"
      "<tr><th>Sıra</th><th>Takma ad</th><th>Skor</th></tr>\n"  // the header again
      "<tr><td>2</td><td><b>Şey</b>ma <table><tr><td>in</td><td>ner</td></tr></table></td><td>2900</td></tr>\n"
      "<tr><td>3</td><td></td><td>10</td></tr>\n"
      "</table><p>İlk 3 skor.</p><script>var s = '</table><p>no</p>';</script></body></html>";
  platform::Page page = platform::read_page(html);
  ASSERT_EQ(page.blocks.size(), 3u);
  EXPECT_FALSE(page.blocks[0].is_table);
  EXPECT_EQ(page.blocks[0].text, "Skor listesi");
  ASSERT_TRUE(page.blocks[1].is_table);
  const platform::PageTable& t = page.blocks[1].table;
  EXPECT_EQ(t.header, (std::vector<std::string>{"Sıra", "Takma ad", "Skor"}));
  EXPECT_EQ(t.rows, (Rows{{"1", "Çağrı & co", "3000"}, {"2", "Şeyma in ner", "2900"}, {"3", "", "10"}}));
  EXPECT_EQ(page.blocks[2].text, "İlk 3 skor.");
  EXPECT_EQ(page.text(), "Skor listesi\nSıra Takma ad Skor\n1 Çağrı & co 3000\n2 Şeyma in ner 2900\n3 10\nİlk 3 skor.");
}

// Scripts and styles in their thousands, the page that once took half a
// minute: read whole, and their contents never show.
TEST(PageReader, ManyScriptsShowNothingOfTheirs) {
  std::string html = "<body>";
  for (int i = 0; i < 5000; ++i) html += "<script>a<b</script><STYLE>p{}</STYLE><p>" + std::to_string(i) + "</p>";
  platform::Page page = platform::read_page(html);
  ASSERT_EQ(page.blocks.size(), 5000u);
  EXPECT_EQ(page.blocks.front().text, "0");
  EXPECT_EQ(page.blocks.back().text, "4999");
}

struct WebViewOnStage : ::testing::Test {
  Stage stage{800, 480};
  test::LocalServer server;
  std::unique_ptr<platform::HttpClient> http;

  void serve(std::string page) {
    server.http.Get("/lumopuan.asp",
                    [page](const httplib::Request&, httplib::Response& res) { res.set_content(page, "text/html"); });
    ASSERT_TRUE(server.start());
    platform::HttpSettings hs;
    hs.base_url = server.base();
    http = std::make_unique<platform::HttpClient>(stage.inbox(), hs);
  }
  // The view on the scoreboard's port, once the page has come and been read.
  platform::WebView& open(std::string page) {
    serve(std::move(page));
    view_ = std::make_unique<platform::WebView>(stage, *http);
    view_->set_view_port(platform::Rect::of(220, 90, 450, 400));
    view_->load("lumopuan.asp");
    EXPECT_TRUE(test::pump_until(stage.inbox(), [&] { return !view_->text().empty(); }));
    return *view_;
  }
  std::unique_ptr<platform::WebView> view_;

  std::string field(int i) {
    auto f = std::dynamic_pointer_cast<platform::TextField>(stage.top()->find("webview.#" + std::to_string(i)));
    return f ? f->text() : "(none)";
  }
};

TEST_F(WebViewOnStage, ShowsThePageTextScrollsAndIsDisposed) {
  std::string page = "<html><body>";
  for (int i = 1; i <= 60; ++i) page += "<p>" + std::to_string(i) + ". sat\xFDr</p>";  // windows-1254 "satır"
  page += "</body></html>";
  platform::WebView& view = open(page);
  EXPECT_EQ(field(0), "1. satır");
  EXPECT_EQ(field(1), "2. satır");
  auto shown = stage.top()->find("webview");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->numChildren(), 19);  // the rest below the fold

  view.scroll_to(1000);  // past the end: the last line
  EXPECT_EQ(view.first_line(), 59);
  EXPECT_EQ(field(0), "60. satır");

  view.dispose();
  EXPECT_FALSE(stage.top()->find("webview"));
}

// The table in columns: each column's cells stand at one x, numbers to the
// right, the header once above the rows, the rows scrolled under it.
TEST_F(WebViewOnStage, ShowsATableInAlignedColumns) {
  std::string page = "<h1>Liste</h1><table><tr><th>S\xFDra</th><th>Takma ad</th><th>Skor</th></tr>";  // windows-1254
  for (int i = 1; i <= 40; ++i)
    page += "<tr><td>" + std::to_string(i) + "</td><td>oyuncu" + std::string(size_t(i % 7), 'x') + "</td><td>" +
            std::to_string(5000 - i * 10) + "</td></tr>";
  page += "</table>";
  platform::WebView& view = open(page);
  EXPECT_EQ(view.line_count(), 1 + 1 + 40);
  auto shown = stage.top()->find("webview");
  ASSERT_TRUE(shown);
  auto cell = [&](int i) { return std::dynamic_pointer_cast<platform::TextField>(shown->getChildAt(i)); };
  // Line 0 the heading, line 1 the header's three cells, then rows of three.
  EXPECT_EQ(cell(0)->text(), "Liste");
  ASSERT_EQ(cell(1)->text(), "Sıra");
  EXPECT_TRUE(cell(1)->format.bold);
  EXPECT_EQ(cell(2)->text(), "Takma ad");
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    for (int c = 0; c < 3; ++c) {
      auto f = cell(4 + 3 * row + c);
      EXPECT_EQ(f->x, cell(1 + c)->x);  // under its heading
      EXPECT_EQ(f->y, cell(4 + 3 * row)->y);
      EXPECT_FALSE(f->format.bold);
    }
    EXPECT_EQ(cell(4 + 3 * row)->text(), std::to_string(row + 1));
    EXPECT_EQ(cell(4 + 3 * row)->format.align, platform::TextFormat::Align::Right);
    EXPECT_EQ(cell(5 + 3 * row)->format.align, platform::TextFormat::Align::Left);
    EXPECT_GT(cell(5 + 3 * row)->x, cell(4 + 3 * row)->x);
  }
  view.scroll_to(2);  // the first row on top: the header has scrolled away, once
  EXPECT_EQ(cell(0)->text(), "1");
  int headers = 0;
  for (int i = 0; i < shown->numChildren(); ++i) headers += cell(i)->text() == "Takma ad";
  EXPECT_EQ(headers, 0);
}

TEST(WebViewFails, FailedPageLeavesItEmpty) {
  Stage stage(800, 480);
  platform::HttpSettings hs;
  hs.base_url = "http://example.com/";  // refused: plain http off loopback
  platform::HttpClient http(stage.inbox(), hs);
  platform::WebView view(stage, http);
  view.set_view_port(platform::Rect::of(220, 90, 450, 400));
  view.load("lumopuan.asp");
  ASSERT_TRUE(test::pump_until(stage.inbox(), [&] { return stage.inbox().in_flight() == 0; }));
  EXPECT_EQ(view.text(), "");
  EXPECT_TRUE(stage.top()->find("webview"));
  view.set_view_port({});  // the port cleared: off the stage
  EXPECT_FALSE(stage.top()->find("webview"));
}

}  // namespace
