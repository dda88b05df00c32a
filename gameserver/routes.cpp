#include "gameserver/routes.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "gameserver/pages.h"
#include "gameserver/passwords.h"
#include "gameserver/store.h"
#include "platform/codepage.h"
#include "platform/form.h"

namespace gameserver {

namespace {

constexpr const char* kAnswerType = "text/plain; charset=windows-1254";

static_assert(Limits{}.max_body == CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH,
              "the body cap is the HTTP library's own cap for forms");

// Largest values an upload or a registration may carry.
constexpr int64_t kMaxPuan = 1'000'000'000;
constexpr int64_t kMaxCan = 99;
constexpr int64_t kMaxLevels = 9;

// The decoded variables of one request, values still in windows-1254.
class Fields {
 public:
  explicit Fields(std::string_view body) : vars_(platform::decode_form(body)) {}
  bool has(const std::string& name) const { return vars_.count(name) != 0; }
  const std::string* raw(const std::string& name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, std::string> vars_;
};

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Text that may be stored: no control characters (C0, DEL, C1) and no U+FFFD,
// which from_cp1254 gives for the bytes the code page leaves undefined.
bool clean_text(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < utf8.size()) {
      auto d = static_cast<unsigned char>(utf8[i + 1]);
      if (d >= 0x80 && d <= 0x9F) return false;  // C1 controls
    }
  }
  return utf8.find("\xEF\xBF\xBD") == std::string_view::npos;
}

// Whole decimal number without sign or fraction, 0..max.
std::optional<int64_t> parse_count(const std::string* raw, int64_t max) {
  if (!raw || raw->empty() || raw->size() > 10) return std::nullopt;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), v);
  if (ec != std::errc() || p != raw->data() + raw->size() || v < 0 || v > max) return std::nullopt;
  if ((*raw)[0] == '-' || (*raw)[0] == '+') return std::nullopt;
  return v;
}

struct Handler {
  Store& store;
  Passwords& passwords;
  Limits limits;

  // A nickname: present, 1..max characters, clean. UTF-8.
  std::optional<std::string> nickname(const Fields& f, const std::string& name) const {
    const std::string* raw = f.raw(name);
    if (!raw || raw->empty() || raw->size() > limits.max_nickname_chars * 4) return std::nullopt;
    std::string utf8 = platform::from_cp1254(*raw);
    if (utf8_length(utf8) > limits.max_nickname_chars || !clean_text(utf8)) return std::nullopt;
    return utf8;
  }
  // The device identifier: present, may be empty ("" where the platform gives none).
  std::optional<std::string> device(const Fields& f) const {
    const std::string* raw = f.raw("unicid");
    if (!raw || raw->size() > limits.max_device_bytes) return std::nullopt;
    std::string utf8 = platform::from_cp1254(*raw);
    if (!clean_text(utf8)) return std::nullopt;
    return utf8;
  }
  // A password: present, may be empty (a log-in with it is refused), capped. UTF-8.
  std::optional<std::string> password(const Fields& f) const {
    const std::string* raw = f.raw("sifre");
    if (!raw || raw->size() > limits.max_password_bytes) return std::nullopt;
    std::string utf8 = platform::from_cp1254(*raw);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
    return utf8;
  }
  // puan, can, levels: all three valid, or nullopt.
  static std::optional<Progress> progress(const Fields& f) {
    auto puan = parse_count(f.raw("puan"), kMaxPuan);
    auto can = parse_count(f.raw("can"), kMaxCan);
    auto levels = parse_count(f.raw("levels"), kMaxLevels);
    if (!puan || !can || !levels) return std::nullopt;
    return Progress{*puan, *can, *levels};
  }
  static bool any_progress_field(const Fields& f) { return f.has("puan") || f.has("can") || f.has("levels"); }

  static platform::FormVars account_vars(const char* result_name, const Account& a) {
    platform::FormVars v{{result_name, "1"},
                         {"kulad", a.nickname},
                         {"puan", std::to_string(a.puan)},
                         {"can", std::to_string(a.can)},
                         {"levels", std::to_string(a.levels)}};
    for (size_t i = 0; i < a.level_scores.size(); ++i)
      v.emplace_back("l" + std::to_string(i + 1), std::to_string(a.level_scores[i]));
    return v;
  }

  // May a request from `device` re-read this account? One bound to none, or
  // the device it is bound to or trusts. (Writes: Store::upload.)
  static bool device_may_read(const Account& a, const std::string& device) {
    return !a.device || *a.device == device || a.trusted == device;
  }

  // --- the paths; each returns the answer variables (UTF-8) ---

  // lumounic.asp: with only unicid the device lookup; with kuladi and unicid the re-read.
  platform::FormVars unic(const Fields& f) {
    if (!f.has("kuladi")) {
      auto dev = device(f);
      if (!dev || dev->empty()) return {{"unicgelen", "0"}};
      auto acc = store.find_by_device(*dev);
      if (!acc) return {{"unicgelen", "0"}};
      return account_vars("unicgelen", *acc);
    }
    auto nick = nickname(f, "kuladi");
    auto dev = device(f);
    if (!nick || !dev) return refused();
    auto acc = store.find_by_nickname(*nick);
    if (!acc || !device_may_read(*acc, *dev)) return refused();
    return account_vars("sonuc", *acc);
  }

  // lumoskorun.asp: score upload.
  platform::FormVars upload(const Fields& f) {
    auto nick = nickname(f, "kulad");
    auto dev = device(f);
    auto p = progress(f);
    if (!nick || !dev || !p) return refused();
    return code(store.upload(*nick, *dev, *p), false);
  }

  // lumokayitun.asp, and lumokayitun2.asp (which also answers "taken").
  platform::FormVars register_device(const Fields& f, bool with_taken) {
    auto nick = nickname(f, "kuladi");
    auto dev = device(f);
    if (!nick || !dev) return refused();
    NewAccount a{*nick, *dev, "", std::nullopt};
    if (with_taken) {
      if (any_progress_field(f)) return refused();  // lumokayitun2.asp carries no result
    } else if (any_progress_field(f)) {
      a.progress = progress(f);
      if (!a.progress) return refused();  // a result, but not a whole one
    }
    return code(store.create_account(a), with_taken);
  }

  // lumokayit.asp, and lumokayit2.asp (with the level-1 result).
  platform::FormVars register_password(const Fields& f, bool with_result) {
    auto nick = nickname(f, "kuladi");
    auto pw = password(f);
    if (!nick || !pw || pw->empty()) return refused();
    NewAccount a{*nick, "", "", std::nullopt};
    if (with_result) {
      a.progress = progress(f);
      if (!a.progress) return refused();
    } else if (any_progress_field(f)) {
      return refused();
    }
    // A taken nickname is answered before the slow hash; create_account checks again.
    if (store.find_by_nickname(*nick)) return {{"sonuc", "2"}};
    auto hash = passwords.hash(*pw);
    if (!hash) throw StoreError("password hashing failed");
    a.pwhash = *hash;
    return code(store.create_account(a), true);
  }

  // lumogirisun.asp (binds the device) and lumogiris.asp.
  platform::FormVars log_in(const Fields& f, bool bind_device) {
    auto nick = nickname(f, "kuladi");
    auto pw = password(f);
    auto dev = device(f);
    if (!nick || !pw || !dev || pw->empty()) return refused();
    auto acc = store.find_by_nickname(*nick);
    if (!acc || !acc->has_password) {
      passwords.waste_verify(*pw);  // same time as a wrong password
      return refused();
    }
    if (!passwords.verify(acc->pwhash, *pw)) return refused();
    std::optional<Account> now = store.log_in(*nick, acc->pwhash, *dev, bind_device);
    if (!now) return refused();
    return account_vars("sonuc", *now);
  }

  // lumogiris.asp?cagir=1: re-read by nickname.
  platform::FormVars reread(const Fields& f) {
    auto nick = nickname(f, "kuladi");
    if (!nick) return refused();
    auto acc = store.find_by_nickname(*nick);
    if (!acc) return refused();
    return account_vars("sonuc", *acc);
  }

  static platform::FormVars refused() { return {{"sonuc", "0"}}; }
  static platform::FormVars code(Outcome o, bool with_taken) {
    switch (o) {
      case Outcome::ok: return {{"sonuc", "1"}};
      case Outcome::taken: return {{"sonuc", with_taken ? "2" : "0"}};
      case Outcome::refused: break;
    }
    return refused();
  }
};

bool query_says_cagir(const httplib::Request& req) {
  auto q = req.target.find('?');
  if (q == std::string::npos) return false;
  auto vars = platform::decode_form(std::string_view(req.target).substr(q + 1));
  auto it = vars.find("cagir");
  return it != vars.end() && it->second == "1";
}

void no_store(httplib::Response& res) { res.set_header("Cache-Control", "no-store"); }

}  // namespace

void install_routes(httplib::Server& server, Store& store, Passwords& passwords, const Limits& limits, bool verbose) {
  auto h = std::make_shared<Handler>(Handler{store, passwords, limits});

  // Wraps a form path: decode the body, answer URL-encoded in windows-1254.
  // A database failure answers the failure code with status 500 (the game then
  // changes nothing); it never takes the server down.
  auto form = [h](const char* result_name, auto fn) {
    return [h, result_name, fn](const httplib::Request& req, httplib::Response& res) {
      no_store(res);
      try {
        Fields f(req.body);
        res.set_content(encode_answer(fn(*h, f, req)), kAnswerType);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "fairy-server: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), e.what());
        res.status = 500;
        res.set_content(encode_answer({{result_name, "0"}}), kAnswerType);
      }
    };
  };

  server.Post("/lumounic.asp", form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.unic(f); }));
  server.Post("/lumoskorun.asp", form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.upload(f); }));
  server.Post("/lumokayitun.asp",
              form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.register_device(f, false); }));
  server.Post("/lumokayitun2.asp",
              form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.register_device(f, true); }));
  server.Post("/lumokayit.asp",
              form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.register_password(f, false); }));
  server.Post("/lumokayit2.asp",
              form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.register_password(f, true); }));
  server.Post("/lumogiris.asp", form("sonuc", [](Handler& x, const Fields& f, const httplib::Request& req) {
                return query_says_cagir(req) ? x.reread(f) : x.log_in(f, false);
              }));
  server.Post("/lumogirisun.asp", form("sonuc", [](Handler& x, const Fields& f, auto&) { return x.log_in(f, true); }));

  // lumobord.asp: the row count, equal to the rows of lumoboard.xml.
  server.Get("/lumobord.asp", [h](const httplib::Request& req, httplib::Response& res) {
    no_store(res);
    try {
      int64_t n = h->store.board_size(h->limits.board_rows);
      res.set_content(encode_answer({{"sonuc", "1"}, {"sayi", std::to_string(n)}}), kAnswerType);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fairy-server: GET %s failed: %s\n", req.path.c_str(), e.what());
      res.status = 500;
      res.set_content("sonuc=0", kAnswerType);
    }
  });
  // lumoboard.xml: the ten best scores.
  server.Get("/lumoboard.xml", [h](const httplib::Request& req, httplib::Response& res) {
    no_store(res);
    try {
      res.set_content(board_xml(h->store.board(h->limits.board_rows)), "text/xml; charset=windows-1254");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fairy-server: GET %s failed: %s\n", req.path.c_str(), e.what());
      res.status = 500;
    }
  });
  // lumopuan.asp: the full list as a plain page.
  server.Get("/lumopuan.asp", [h](const httplib::Request& req, httplib::Response& res) {
    no_store(res);
    try {
      res.set_content(score_page(h->store.board(h->limits.list_rows), static_cast<size_t>(h->limits.list_rows)),
                      "text/html; charset=windows-1254");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "fairy-server: GET %s failed: %s\n", req.path.c_str(), e.what());
      res.status = 500;
    }
  });
  // The base address itself: what the reachability monitors probe.
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    no_store(res);
    res.set_content("fairy-server\n", "text/plain; charset=windows-1254");
  });

  server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    std::fprintf(stderr, "fairy-server: %s %s: unexpected failure\n", req.method.c_str(), req.path.c_str());
    res.status = 500;
    res.set_content("sonuc=0", kAnswerType);
  });

  if (verbose) {
    // Method, path (no query, no body: passwords never reach the log), status.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "%s %s %s -> %d\n", req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(),
                   res.status);
    });
  }
}

}  // namespace gameserver
