// Boot waits for its server: while the device lookup brings no usable answer,
// the splash says so and the lookup goes out again after growing pauses, one
// at a time, until an answer moves the game on to scene 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/timer_scheduler.h"
#include "services/support.h"
#include "shell/anasahne.h"
#include "shell/banner.h"

namespace {

// What the stand-in server answers the lookup with.
enum class Lookup { junk, error_status, no_result_field, slow, account_unknown };

// Runs the boot against a real loopback server while the stage's clock is moved by hand. SetUp
// starts the server once per test; boot() and drop() build and take down the game around it, so
// one test can boot several times.
struct BootFixture : ::testing::Test {
  platform::Stage stage{800, 480};
  platform::Library library;
  platform::TimerScheduler clock;
  std::unique_ptr<platform::HttpClient> http;
  std::shared_ptr<shell::Anasahne> root;
  test::LocalServer server;
  // Atomic because the test changes it while the server's handler reads it on another thread.
  std::atomic<Lookup> answer{Lookup::junk};
  std::vector<double> sent_at;  // virtual time of every lookup sent
  int in_flight = 0, most_in_flight = 0;

  void SetUp() override {
    ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0);
    shell::register_banner(library);
    library.register_class("plain", [] { return platform::make<platform::Sprite>(); });
    server.http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    // Only this path is served for POST, so a base address ending in "wrong/" gets the server's
    // 404 instead of an answer chosen here.
    server.http.Post("/lumounic.asp", [this](const httplib::Request&, httplib::Response& res) {
      switch (answer.load()) {
        case Lookup::junk: res.set_content("<html>bir hata</html>", "text/html"); break;
        case Lookup::error_status: res.status = 500; break;
        case Lookup::no_result_field: res.set_content("kulad=ali&puan=3", "text/plain"); break;
        // Longer than the 200 ms time-out one test passes to boot(), so that client gives up
        // before the reply is sent.
        case Lookup::slow: std::this_thread::sleep_for(std::chrono::milliseconds(600)); break;
        case Lookup::account_unknown: res.set_content("unicgelen=0", "text/plain"); break;
      }
    });
    ASSERT_TRUE(server.start());
  }

  void boot(const std::string& base, bool hold_for_work = true, int timeout_ms = 5000) {
    platform::HttpSettings hs;
    hs.base_url = base;
    hs.timeout_ms = timeout_ms;
    hs.trace = [this](const std::string& line) {
      // A match at position 0 marks the request going out. This test must come first: the request
      // line also contains " lumounic.asp", so the branch below would otherwise count it as
      // finished.
      if (line.rfind("http: POST lumounic.asp", 0) == 0) {
        sent_at.push_back(stage.nowMs());
        most_in_flight = std::max(most_in_flight, ++in_flight);
      } else if (line.find(" lumounic.asp") != std::string::npos) {
        --in_flight;  // its answer or its failure
      }
    };
    http = std::make_unique<platform::HttpClient>(stage.inbox(), hs);
    stage.setHoldForWork(hold_for_work);
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.http = http.get();
    s.scheduler = &clock;
    shell::SceneTable table;
    // Just enough scenes for the boot: the splash on scene 1, a plain sprite for scene 2, and a
    // hidden banner present on both.
    ASSERT_TRUE(table.loadText(R"(<scenes>
        <object name="acilis" class="acilis_1" scenes="1"/>
        <object name="anaekran" class="plain" scenes="2"/>
        <object name="mesajanamc2" class="mesajanamc_39" scenes="1-19" visible="0"/>
      </scenes>)",
                               "boot scenes"));
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
    root->gotoScene(1);
  }

  void TearDown() override {
    drop();
    server.stop();
  }

  // The game goes; the server stays for the next case.
  void drop() {
    // The game goes before the client because it was handed a bare pointer to it. A test may
    // already have called drop() when TearDown does, hence the null checks here and below.
    if (root) {
      root->releaseServices();
      stage.top()->removeChild(root.get());
      root->dispose();
      root.reset();
    }
    if (http) http->shutdown();
    http.reset();
    // Reset for the next boot; sent_at is kept, so a test that boots again clears it itself.
    in_flight = most_in_flight = 0;
  }

  bool waiting_note_shown() {
    auto note = root->find("acilis.sunucu_txt");
    return note && note->visible;
  }
};

TEST_F(BootFixture, AsksAgainAfterGrowingPausesAndSaysWhy) {
  struct Case {
    Lookup answer;
    std::string base_path;
    const char* cause;
  } cases[] = {
      {Lookup::junk, "", "an answer without its result field unicgelen"},
      {Lookup::no_result_field, "", "an answer without its result field unicgelen"},
      {Lookup::error_status, "", "status 500"},
      {Lookup::junk, "wrong/", "status 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    answer = c.answer;
    // Without this the first pause measured would run from the previous case's last lookup to this
    // one's first.
    sent_at.clear();
    ::testing::internal::CaptureStderr();
    boot(server.base() + c.base_path);
    // 300 s fit nine lookups, at 0, 2, 6, 14, 30, 62, 122, 182 and 242 s. That gives eight pauses,
    // one more than the seven checked below.
    stage.advanceBy(300000);
    std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(root->scene(), 1);
    EXPECT_TRUE(waiting_note_shown());
    // Pauses of 2, 4, 8, 16, 32 s, then 60 s each.
    std::vector<double> pauses;
    for (size_t i = 1; i < sent_at.size(); ++i) pauses.push_back(sent_at[i] - sent_at[i - 1]);
    // An assertion that stops the test, since the loop below indexes pauses by the length of want.
    ASSERT_GE(pauses.size(), 7u);
    std::vector<double> want = {2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pauses[i], want[i], 50) << "pause " << i;
    EXPECT_EQ(most_in_flight, 1);
    // The line must name the full address asked as well as the cause, so the "wrong/" case also
    // proves that the base path is kept.
    std::string line = "waiting for the game server at " + server.base() + c.base_path + "lumounic.asp: " + c.cause;
    EXPECT_NE(err.find(line), std::string::npos) << err;
    drop();
  }
}

TEST_F(BootFixture, NamesARefusedConnection) {
  // The port was free when the server took it; with the server stopped nothing listens there, so
  // connecting is refused.
  int port = server.port();
  server.stop();
  ::testing::internal::CaptureStderr();
  boot("http://127.0.0.1:" + std::to_string(port) + "/");
  // The fourth lookup would be due at 14 s, so three is what 10 s allow.
  stage.advanceBy(10000);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(root->scene(), 1);
  EXPECT_NE(err.find("lumounic.asp: refused"), std::string::npos) << err;
  EXPECT_GE(sent_at.size(), 3u);  // at 0, 2 and 6 s
}

TEST_F(BootFixture, NeverTwoLookupsAtOnceAndNoneAfterScene2) {
  // A lookup that outlives the transport's time-out, on a clock that does not
  // wait for it: the monitor's reachable report comes while it is in flight.
  answer = Lookup::slow;
  ::testing::internal::CaptureStderr();
  boot(server.base(), false, 200);
  // Each step moves the virtual clock a full second but waits at most 5 ms of real time. The
  // pauses therefore run out quickly while a slow lookup is still open, which is when a second one
  // could slip out.
  for (int i = 0; i < 200; ++i) {
    stage.advanceBy(1000);
    stage.inbox().wait(std::chrono::milliseconds(5));
  }
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(most_in_flight, 1);
  EXPECT_GE(sent_at.size(), 2u);
  EXPECT_NE(err.find("lumounic.asp: timed out"), std::string::npos) << err;

  // The server answers at last: scene 2, and no lookup after it.
  answer = Lookup::account_unknown;
  // From here the clock waits for open requests again, so the lookup's answer can arrive before
  // virtual time runs on.
  stage.setHoldForWork(true);
  // More than twice the longest pause of 60 s, so whichever pause is running ends and a fresh
  // lookup gets the new answer.
  stage.advanceBy(130000);
  ASSERT_EQ(root->scene(), 2);
  // The answer "unicgelen=0" is usable though it reports no account: it ends the waiting and
  // leaves this state behind.
  EXPECT_EQ(root->durum, "unic_yok");
  size_t sent = sent_at.size();
  // Five of the longest pauses; a retry still scheduled would show up as a further entry in
  // sent_at.
  stage.advanceBy(300000);
  EXPECT_EQ(sent_at.size(), sent);
}

}  // namespace
