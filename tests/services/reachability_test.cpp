// The reachability monitor against a local server that comes and goes.
#include <gtest/gtest.h>

#include "platform/reachability.h"
#include "support.h"

namespace {

using platform::ReachabilityMonitor;

struct Reach : ::testing::Test {
  platform::Inbox inbox;
  test::ManualScheduler clock;
  int port = 0;
  std::unique_ptr<platform::HttpClient> http;

  void SetUp() override {
    // Find a free port, then leave it empty: the server is down at first.
    test::LocalServer probe;
    ASSERT_TRUE(probe.start());
    port = probe.port();
    probe.stop();
    platform::HttpSettings s;
    s.base_url = "http://127.0.0.1:" + std::to_string(port) + "/";
    s.timeout_ms = 5000;
    http = std::make_unique<platform::HttpClient>(inbox, s);
  }

  // One probe interval: the next probe goes out and its answer comes back.
  void next_probe() {
    ASSERT_EQ(clock.due.size(), 1u);
    clock.run_all();
    ASSERT_TRUE(test::pump_until(inbox, [&] { return inbox.in_flight() == 0 && !clock.due.empty(); }));
  }
};

TEST_F(Reach, FirstFindingThenOnlyChanges) {
  std::vector<bool> reports;
  ReachabilityMonitor monitor(*http, clock);
  monitor.on_status = [&](bool up) { reports.push_back(up); };
  monitor.start();
  monitor.start();  // a second start changes nothing
  ASSERT_TRUE(test::pump_until(inbox, [&] { return !reports.empty(); }));
  EXPECT_EQ(reports, std::vector<bool>{false});
  ASSERT_TRUE(test::pump_until(inbox, [&] { return !clock.due.empty(); }));
  next_probe();
  EXPECT_EQ(reports, std::vector<bool>{false});  // unchanged: no report

  test::LocalServer server;
  server.http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 403; });
  ASSERT_TRUE(server.start(port));
  next_probe();
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));  // any answer counts, even 403
  next_probe();
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));

  server.stop();
  next_probe();
  EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
}

TEST_F(Reach, StoppedMonitorNeverReportsAgain) {
  std::vector<bool> reports;
  {
    ReachabilityMonitor monitor(*http, clock);
    monitor.on_status = [&](bool up) { reports.push_back(up); };
    monitor.start();
    monitor.stop();  // its first probe is already in flight
    EXPECT_FALSE(monitor.running());
    ASSERT_TRUE(test::pump_until(inbox, [&] { return inbox.in_flight() == 0; }));
    inbox.drain();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(clock.due.empty());

    // Started again, it reports its first finding anew; stopped between probes, nothing more.
    monitor.start();
    ASSERT_TRUE(test::pump_until(inbox, [&] { return reports.size() == 1 && !clock.due.empty(); }));
    monitor.stop();
  }
  clock.run_all();  // a timer of the destroyed monitor fires: nothing happens
  inbox.drain();
  EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(Reach, SeveralMonitorsRunAtOnce) {
  test::LocalServer server;
  ASSERT_TRUE(server.start(port));
  std::vector<bool> a, b;
  ReachabilityMonitor ma(*http, clock), mb(*http, clock);
  ma.on_status = [&](bool up) { a.push_back(up); };
  mb.on_status = [&](bool up) { b.push_back(up); };
  ma.start();
  mb.start();
  ASSERT_TRUE(test::pump_until(inbox, [&] { return a.size() == 1 && b.size() == 1; }));
  EXPECT_TRUE(a[0]);
  EXPECT_TRUE(b[0]);
  EXPECT_EQ(clock.due.size(), 2u);
  EXPECT_EQ(clock.due[0].ms, ReachabilityMonitor::default_interval_ms);
}

}  // namespace
