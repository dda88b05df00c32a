// A root with the account part on a stage of its own, its HTTP client and
// monitors on the stage's clock, and a scripted server on a loopback port
// that answers each path as the test says and can go away and come back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/install.h"
#include "build_settings.h"
#include "platform/http.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer_scheduler.h"
#include "server/exchange.h"
#include "shell/anasahne.h"
#include "shell/banner.h"
#include "support.h"

namespace account_test {

// Answers every form path with the body set for it; records what came.
class ScriptedServer {
 public:
  explicit ScriptedServer(int port = 0) {
    server_.http.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> l(m_);
      ++probes_;
      res.set_content("fairy-server", "text/plain");
    });
    server_.http.Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> l(m_);
      std::string path = req.matches[1];
      if (req.has_param("cagir")) path += "?cagir=" + req.get_param_value("cagir");
      bodies_[path].push_back(req.body);
      auto it = answers_.find(path);
      res.set_content(it == answers_.end() ? "" : it->second, "text/plain");
    });
    started_ = server_.start(port);
  }
  bool started() const { return started_; }
  int port() const { return server_.port(); }
  void answer(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> l(m_);
    answers_[path] = body;
  }
  std::vector<std::string> bodies(const std::string& path) {
    std::lock_guard<std::mutex> l(m_);
    return bodies_[path];
  }
  int probes() {
    std::lock_guard<std::mutex> l(m_);
    return probes_;
  }

 private:
  test::LocalServer server_;
  std::mutex m_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, std::vector<std::string>> bodies_;
  int probes_ = 0;
  bool started_ = false;
};

class AccountFixture : public ::testing::Test {
 protected:
  platform::Stage stage;
  platform::Library library;
  std::unique_ptr<ScriptedServer> server;
  int port = 0;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::TimerScheduler> scheduler;
  std::shared_ptr<shell::Anasahne> root;
  int kayittamam_calls = 0;

  void SetUp() override {
    server = std::make_unique<ScriptedServer>();
    ASSERT_TRUE(server->started());
    port = server->port();
    stage.setHoldForWork(true);
    for (const char* f : {"/symbols/shell.xml", "/symbols/account.xml"})
      ASSERT_GT(library.load_file(std::string(FAIRY_ASSETS) + f), 0);
    ASSERT_EQ(library.faults(), 0);
    shell::register_banner(library);
    library.register_class("plain", [] { return std::make_shared<platform::Sprite>(); });
    platform::HttpSettings hs;
    hs.base_url = "http://127.0.0.1:" + std::to_string(port) + "/";
    hs.timeout_ms = 5000;
    http = std::make_unique<platform::HttpClient>(stage.inbox(), hs);
    scheduler = std::make_unique<platform::TimerScheduler>();

    shell::SceneTable table;
    ASSERT_TRUE(table.loadText(R"(<scenes>
        <object name="akanboard" class="plain" scenes="2"/>
        <object name="unickayit" class="kayitekrani2_46" scenes="2" x="150" y="90" visible="0"/>
        <object name="kayitlioyun" class="plain" scenes="3"/>
        <object name="o1l1" class="plain" scenes="4"/>
        <object name="kayitmc" class="mckayit_33" scenes="3" x="150" y="70" visible="0"/>
        <object name="kayitmc2" class="mckayit2_45" scenes="2-18" x="150" y="70" visible="0"/>
        <object name="mesajanamc" class="mesajanamc_39" scenes="2-11" x="150" y="200" visible="0"/>
      </scenes>)",
                               "test"));
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    s.http = http.get();
    s.scheduler = scheduler.get();
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
    install_account(library, *root);
    // The main screen's completion stands in as a counter.
    root->hooks.kayittamam = [this] { ++kayittamam_calls; };
    root->unicid = "cihaz-1";
  }

  void TearDown() override {
    if (root) root->releaseServices();
    http->shutdown();
  }

  // The server goes away, or comes back on the same port.
  void serverDown() { server.reset(); }
  void serverUp() {
    server = std::make_unique<ScriptedServer>(port);
    ASSERT_TRUE(server->started());
  }

  // Lets the clock run: answers, probes and banner frames.
  void run(double ms = 100) { stage.advanceBy(ms); }
  // One probe interval of the monitors, and a little more.
  void nextProbe() { run(build_settings::reach_interval_ms + 100); }

  // A tap where a finger would tap: the centre of the object on the stage.
  void tap(const platform::DisplayObject& obj) {
    platform::Rect b = obj.stageBounds();
    stage.pointerDown(1, b.x + b.w / 2, b.y + b.h / 2);
    stage.pointerUp(1, b.x + b.w / 2, b.y + b.h / 2);
  }
  void tap(const platform::DisplayObject& form, const char* path) {
    auto o = form.find(path);
    ASSERT_TRUE(o) << path;
    tap(*o);
  }
  void type(const platform::DisplayObject& form, const char* path, const std::string& text) {
    auto f = std::dynamic_pointer_cast<platform::TextField>(form.find(path));
    ASSERT_TRUE(f) << path;
    f->setText(text);
  }
  std::string text(const platform::DisplayObject& form, const char* path) {
    auto f = std::dynamic_pointer_cast<platform::TextField>(form.find(path));
    return f ? f->text() : "<none>";
  }
  bool visible(const platform::DisplayObject& form, const char* path) {
    auto o = form.find(path);
    return o && o->visible;
  }
  // The text a banner shows now; "" when it is hidden.
  std::string bannerText(const platform::DisplayObject& owner) {
    auto b = std::dynamic_pointer_cast<shell::MesajBanner>(owner.find("mesajanamc"));
    return b && b->visible ? b->text() : "";
  }
  int sent(const char* path) { return root->exchange().sent(path); }
};

}  // namespace account_test
