// The HTTP client against servers on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/curl_library.h"
#include "platform/http.h"
#include "support.h"

namespace {

using platform::HttpClient;
using platform::HttpResult;
using platform::Inbox;

// Runs the HTTP client, its libcurl loader and the loopback and masking helpers, mostly against
// servers on this machine. In the fixture tests a client sends, its answer is posted to the shared
// inbox, and pumping that inbox on the test thread runs the callback. Route handlers run on the
// server's threads, so what they record is guarded by mu, and the slow route blocks on a gate that
// the test opens. Failures are provoked with dead ports, tight limits, refused addresses and
// library files that cannot serve.
struct HttpExchange : ::testing::Test {
  Inbox inbox;
  test::LocalServer server;
  std::mutex mu;
  std::string last_body;  // what the server received, raw
  std::string last_query;
  test::Gate slow_gate;

  void SetUp() override {
    // Routes are registered before start(), so no request can meet a server that lacks them.
    server.http.Post("/lumogiris.asp", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The lock covers only the recording and is dropped before the reply is built. The test
        // thread takes the same lock to read these strings.
        std::lock_guard<std::mutex> lock(mu);
        last_body = req.body;
        // A missing parameter gives an empty string, so posts without cagir in the query are
        // answered just the same.
        last_query = req.get_param_value("cagir");
      }
      // windows-1254 on the wire: "Şşkın", and a stray escape
      res.set_content("sonuc=1&kulad=%DE%FEk%FDn&puan=120&bad=%zz", "text/plain");
    });
    server.http.Get("/lumobord.asp", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("sonuc=1&sayi=3", "text/plain");
    });
    server.http.Get("/lumoboard.xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<liste><skorb><kulad>\xD6zg\xFCr</kulad></skorb></liste>", "text/xml");
    });
    server.http.Get("/error.asp", [](const httplib::Request&, httplib::Response& res) {
      // The page carries sonuc=1, so a client that parsed error pages would produce that field.
      // The 500 case expects none.
      res.status = 500;
      res.set_content("<html><body>sonuc=1</body></html>", "text/html");
    });
    server.http.Get("/junk.asp", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>Server Error</body></html>", "text/html");
    });
    server.http.Get("/slow.asp", [this](const httplib::Request&, httplib::Response& res) {
      slow_gate.wait();
      res.set_content("sonuc=1", "text/plain");
    });
    ASSERT_TRUE(server.start());
  }
  // Runs before the members are destroyed. The timeout test never opens the gate itself, and a
  // handler still waiting would keep a server thread blocked while the gate and the server go
  // away.
  void TearDown() override { slow_gate.open(); }

  platform::HttpSettings settings(std::string base = {}) {
    platform::HttpSettings s;
    s.base_url = base.empty() ? server.base() : base;
    s.timeout_ms = 5000;
    return s;
  }

  // Sends one request through a client of its own, pumps the inbox until the callback has filled
  // got, and returns a copy. If no answer comes, the expectation fails and a default result is
  // returned, so the caller's checks still run.
  HttpResult wait_for(const std::function<void(HttpClient&, platform::HttpDone)>& send, platform::HttpSettings s) {
    HttpClient client(inbox, std::move(s));
    std::optional<HttpResult> got;
    send(client, [&](const HttpResult& r) { got = r; });
    EXPECT_FALSE(got) << "an answer must come on the loop, not from inside the call";
    EXPECT_TRUE(test::pump_until(inbox, [&] { return got.has_value(); }));
    // The inbox is shared by every case of a looping test, so a count left above zero here would
    // carry over into the next case.
    EXPECT_EQ(inbox.in_flight(), 0);
    return got.value_or(HttpResult{});
  }
};

TEST_F(HttpExchange, PostsCodePageFormAndDecodesAnswer) {
  HttpResult r = wait_for(
      [](HttpClient& c, platform::HttpDone d) {
        // The query stays in the path while the fields become the body. The ampersand inside a
        // value and the empty unicid are the edge cases for the encoder.
        c.post_form("lumogiris.asp?cagir=1", {{"kuladi", "Işıl Ünal"}, {"sifre", "gizli&"}, {"unicid", ""}}, d);
      },
      settings());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.vars["sonuc"], "1");
  // The bytes DE, FE and FD are Ş, ş and ı in windows-1254. They are unescaped first and then
  // converted to UTF-8.
  EXPECT_EQ(r.vars["kulad"], "Şşkın");
  EXPECT_EQ(r.vars["puan"], "120");
  // zz is not a pair of hex digits, so the escape is kept as it came and does not spoil the other
  // fields.
  EXPECT_EQ(r.vars["bad"], "%zz");
  std::lock_guard<std::mutex> lock(mu);
  // ş, ı and Ü go out as the single bytes FE, FD and DC, and the space as a plus. The ampersand
  // must become %26 or it would end the field early, and an empty value keeps its name and equals
  // sign.
  EXPECT_EQ(last_body, "kuladi=I%FE%FDl+%DCnal&sifre=gizli%26&unicid=");
  EXPECT_EQ(last_query, "1");
}

TEST_F(HttpExchange, GetsAnswersAndFailures) {
  struct Case {
    const char* path;
    bool form;
    bool ok;
    int status;
    const char* sonuc;  // nullptr: no such field
    const char* body_part;
  } cases[] = {
      {"lumobord.asp", true, true, 200, "1", "sayi=3"},
      {"lumoboard.xml", false, true, 200, nullptr, "<kulad>Özgür</kulad>"},
      {"junk.asp", true, true, 200, nullptr, "Server Error"},  // lacks the fields, nothing more
      {"error.asp", true, false, 500, nullptr, ""},            // an error page is no answer
      {"missing.asp", true, false, 404, nullptr, ""},
  };
  for (const auto& c : cases) {
    HttpResult r = wait_for(
        [&](HttpClient& cl, platform::HttpDone d) {
          // get_form splits the answer into vars, while get_text leaves vars empty and is judged
          // by its body alone.
          if (c.form) cl.get_form(c.path, d);
          else cl.get_text(c.path, d);
        },
        settings());
    EXPECT_EQ(r.ok, c.ok) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    // find is used because indexing would insert the missing field and hide its absence.
    auto it = r.vars.find("sonuc");
    if (c.sonuc) {
      EXPECT_TRUE(it != r.vars.end() && it->second == c.sonuc) << c.path;
    } else {
      EXPECT_TRUE(it == r.vars.end()) << c.path;
    }
    // Searching for an empty string succeeds at position 0, so the rows with an empty body_part
    // accept any body.
    EXPECT_NE(r.body_utf8.find(c.body_part), std::string::npos) << c.path << ": " << r.body_utf8;
    // Success and error text exclude each other: a result has an error exactly when it is not ok.
    EXPECT_EQ(r.ok, r.error.empty()) << c.path;
  }
}

TEST_F(HttpExchange, NoConnectionIsAFailure) {
  test::ClosingServer closing;
  test::LocalServer gone;
  ASSERT_TRUE(gone.start());
  std::string gone_base = gone.base();
  // Starting and stopping a server yields a port that was just free, so the base address is well
  // formed but nothing listens there.
  gone.stop();
  for (const std::string& base : {closing.base(), gone_base}) {
    HttpResult r = wait_for(
        [](HttpClient& c, platform::HttpDone d) {
          c.post_form("lumounic.asp", {{"unicid", ""}}, d);
        },
        settings(base));
    EXPECT_FALSE(r.ok) << base;
    // Status 0 means that no HTTP answer arrived, unlike the 404 and 500 cases, which fail with
    // the server's own status.
    EXPECT_EQ(r.status, 0) << base;
    EXPECT_FALSE(r.error.empty()) << base;
  }
}

// Our own limits: a server that never answers, an answer too large to take.
TEST_F(HttpExchange, TransportLimitsEndInFailure) {
  struct Case {
    const char* path;
    long timeout_ms;
    size_t max_body;
  } cases[] = {{"slow.asp", 200, 1 << 20}, {"lumobord.asp", 5000, 4}};
  // Each row trips one limit and leaves the other wide. The gated route outlasts 200 ms, and the
  // 14 bytes of sonuc=1&sayi=3 exceed a limit of 4.
  for (const auto& c : cases) {
    auto s = settings();
    s.timeout_ms = c.timeout_ms;
    s.max_body = c.max_body;
    HttpResult r = wait_for([&](HttpClient& cl, platform::HttpDone d) { cl.get_form(c.path, d); }, s);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_FALSE(r.error.empty()) << c.path;
    // A body cut off at the limit must not be parsed, or a caller could act on half an answer.
    EXPECT_TRUE(r.vars.empty()) << c.path;
  }
}

TEST_F(HttpExchange, SlowAnswerDoesNotHoldUpTheLoop) {
  HttpClient client(inbox, settings());
  std::optional<HttpResult> slow;
  client.get_form("slow.asp", [&](const HttpResult& r) { slow = r; });
  // The request is counted as soon as it is sent, before the inbox is pumped.
  EXPECT_EQ(inbox.in_flight(), 1);

  // While the slow one waits at the server, the loop goes on: other work runs
  // and a second request comes and goes.
  int frames = 0;
  for (int i = 0; i < 3; ++i) inbox.post([&] { ++frames; });
  std::optional<HttpResult> quick;
  client.get_form("lumobord.asp", [&](const HttpResult& r) { quick = r; });
  ASSERT_TRUE(test::pump_until(inbox, [&] { return quick.has_value() && frames == 3; }));
  EXPECT_TRUE(quick->ok);
  // The gate is still closed, so the slow request can only be pending here. Its 5000 ms timeout
  // leaves ample time for the steps above.
  EXPECT_FALSE(slow.has_value());
  EXPECT_EQ(inbox.in_flight(), 1);

  slow_gate.open();
  ASSERT_TRUE(test::pump_until(inbox, [&] { return slow.has_value(); }));
  EXPECT_TRUE(slow->ok);
  EXPECT_EQ(slow->vars["sonuc"], "1");
  EXPECT_EQ(inbox.in_flight(), 0);
}

TEST_F(HttpExchange, ShutdownCancelsInFlightAndNothingRunsAfter) {
  // Declared outside the client's scope, so a callback that came too late would write to a live
  // variable and fail the test cleanly.
  bool called = false;
  {
    HttpClient client(inbox, settings());
    client.get_form("slow.asp", [&](const HttpResult&) { called = true; });
    client.get_form("lumobord.asp", [&](const HttpResult&) { called = true; });
    // Let the quick answer be posted but not drained: it must not run either.
    ASSERT_TRUE(inbox.wait(std::chrono::seconds(20)));
  }
  // The client is gone by now. Opening the gate lets the slow handler finish, and draining handles
  // the answer already queued, so either one would show up in called.
  slow_gate.open();
  inbox.drain();
  EXPECT_FALSE(called);
  // Cancelled requests must also give back their count, though their callbacks never ran.
  EXPECT_EQ(inbox.in_flight(), 0);
}

TEST_F(HttpExchange, PlainHttpOnlyToLoopback) {
  for (const char* base : {"http://example.com/", "http://127.0.0.1.example.com/", "http://10.0.0.1/",
                           "ftp://127.0.0.1/", "file:///etc/"}) {
    // A refusal takes the same road as any answer: wait_for checks that it comes through the inbox
    // and not from inside the call.
    HttpResult r = wait_for(
        [](HttpClient& c, platform::HttpDone d) {
          c.post_form("lumounic.asp", {{"unicid", ""}}, d);
        },
        settings(base));
    EXPECT_FALSE(r.ok) << base;
    EXPECT_EQ(r.status, 0) << base;
    EXPECT_NE(r.error.find("refused"), std::string::npos) << base << ": " << r.error;
  }
}

TEST(Loopback, Addresses) {
  struct Case {
    const char* url;
    bool loopback;
  } cases[] = {
      {"http://127.0.0.1:8642/", true},
      {"http://127.200.3.4/", true},
      {"http://localhost/", true},
      {"http://LOCALHOST:80/x", true},
      {"http://[::1]:8080/", true},
      {"http://128.0.0.1/", false},
      {"http://127.0.0.1.nip.io/", false},
      {"http://localhost.example.com/", false},
      {"http://[::2]/", false},
      {"http://user@example.com/?h=127.0.0.1", false},
      {"not a url", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::is_loopback_url(c.url), c.loopback) << c.url;
}

TEST(Trace, PasswordsAreMasked) {
  // Names match by part and not as a whole: sifre covers sifre2, and the built-in password covers
  // user_password and, ignoring case, Password. The escaped ampersand in a%26b does not end the
  // value, so all of it is masked.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"kuladi=ali&sifre=gizli&unicid=", "kuladi=ali&sifre=***&unicid="},
      {"sifre2=a%26b&Password=x&user_password=y", "sifre2=***&Password=***&user_password=***"},
      {"sonuc=1", "sonuc=1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::mask_secrets(c.in, {"sifre"}), c.out) << c.in;
  // The engine knows only "password"; every other secret name is the game's to give.
  EXPECT_EQ(platform::mask_secrets("sifre=gizli&Password=x", {}), "sifre=gizli&Password=***");
}

TEST_F(HttpExchange, TraceShowsPathsNotPasswords) {
  std::vector<std::string> lines;
  auto s = settings();
  s.trace = [&](std::string line) { lines.push_back(std::move(line)); };
  s.secret_fields = {"sifre"};
  wait_for(
      [](HttpClient& c, platform::HttpDone d) {
        c.post_form("lumogiris.asp", {{"kuladi", "ali"}, {"sifre", "gizli"}}, d);
      },
      s);
  // One line for the request and one for its answer. The assertion stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("lumogiris.asp"), std::string::npos);
  EXPECT_NE(lines[1].find("sonuc=1"), std::string::npos);
  for (const auto& l : lines) EXPECT_EQ(l.find("gizli"), std::string::npos) << l;
}

// The library loads when the network first needs it: a fresh CurlLibrary is
// one that no test has loaded yet.
TEST(CurlLibrary, TwoThreadsAskingAtOnceGetTheSameTable) {
  platform::CurlLibrary curl("libcurl.so.4");
  const platform::CurlFunctions* got[2] = {};
  // Each thread writes its own element, and join comes before either is compared, so the results
  // need no lock.
  std::thread other([&] { got[1] = curl.functions(); });
  got[0] = curl.functions();
  other.join();
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_NE(got[0]->curl_easy_init, nullptr);
  EXPECT_NE(got[0]->curl_url_get, nullptr);
}

TEST_F(HttpExchange, RequestsBeforeTheLoadEndAreAnswered) {
  // Declared before the client, so it is destroyed after it. Both requests are sent before the
  // inbox is pumped at all.
  platform::CurlLibrary curl("libcurl.so.4");
  HttpClient client(inbox, settings(), curl);
  std::optional<HttpResult> first, second;
  client.get_form("lumobord.asp", [&](const HttpResult& r) { first = r; });
  client.post_form("lumogiris.asp", {{"kuladi", "ali"}}, [&](const HttpResult& r) { second = r; });
  ASSERT_TRUE(test::pump_until(inbox, [&] { return first && second; }));
  EXPECT_TRUE(first->ok) << first->error;
  EXPECT_EQ(first->vars["sayi"], "3");
  EXPECT_TRUE(second->ok) << second->error;
  EXPECT_EQ(inbox.in_flight(), 0);
}

TEST_F(HttpExchange, ShutdownBeforeTheFirstAnswer) {
  bool called = false;
  {
    // A fresh library and no pumping: the client may be destroyed while the load or the request is
    // still under way.
    platform::CurlLibrary curl("libcurl.so.4");
    HttpClient client(inbox, settings(), curl);
    client.get_form("lumobord.asp", [&](const HttpResult&) { called = true; });
  }
  inbox.drain();
  EXPECT_FALSE(called);
  EXPECT_EQ(inbox.in_flight(), 0);
}

// No libcurl, or one without a function the client calls: one line on stderr
// for the whole run, and every request fails as with a server that cannot be
// reached, so the game waits and tries again.
TEST_F(HttpExchange, WithoutTheLibraryEveryRequestFailsQuietly) {
  // The first file does not exist. The second loads but lacks the curl functions, so the lookup of
  // a name fails instead.
  struct Case {
    const char* file;
    const char* said;
  } cases[] = {
      {"libfairy-no-such-curl.so.4", "cannot load libfairy-no-such-curl.so.4"},
      {"libc.so.6", "libc.so.6 has no curl_global_init"},
  };
  for (const auto& c : cases) {
    platform::CurlLibrary curl(c.file);
    std::vector<std::string> lines;
    auto s = settings();
    s.trace = [&](std::string line) { lines.push_back(std::move(line)); };
    ::testing::internal::CaptureStderr();
    {
      HttpClient client(inbox, s, curl);
      std::vector<HttpResult> got;
      client.get_form("lumobord.asp", [&](const HttpResult& r) { got.push_back(r); });
      client.post_form("lumogiris.asp", {{"sifre", "gizli"}}, [&](const HttpResult& r) { got.push_back(r); });
      ASSERT_TRUE(test::pump_until(inbox, [&] { return got.size() == 2; })) << c.file;
      // Asked again later, by a second client: still no library, nothing more said.
      HttpClient again(inbox, s, curl);
      again.get_text("lumoboard.xml", [&](const HttpResult& r) { got.push_back(r); });
      ASSERT_TRUE(test::pump_until(inbox, [&] { return got.size() == 3; })) << c.file;
      for (const HttpResult& r : got) {
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_EQ(r.status, 0) << c.file;
        // The same fault for both causes and for form and text requests, so callers need no
        // special case for a missing library.
        EXPECT_EQ(r.fault, platform::HttpFault::refused) << c.file;
        EXPECT_FALSE(r.error.empty()) << c.file;
      }
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(curl.functions(), nullptr) << c.file;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // Three requests through two clients shared one CurlLibrary, so its failure is remembered and
    // reported once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(inbox.in_flight(), 0) << c.file;
    ASSERT_EQ(lines.size(), 6u) << c.file;  // each request and its failure
    EXPECT_NE(lines[2].find("http: failed lumobord.asp"), std::string::npos) << lines[2];
  }
}

}  // namespace
