#include "platform/http.h"

#include <arpa/inet.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/curl_library.h"

namespace platform {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A password field by any name, or one whose name starts with a name the game gave.
bool is_secret_name(std::string_view name, const std::vector<std::string>& secret_fields) {
  std::string n = lower_ascii(name);
  if (n.find("password") != std::string::npos) return true;
  return std::any_of(secret_fields.begin(), secret_fields.end(),
                     [&n](const std::string& f) { return n.starts_with(lower_ascii(f)); });
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Scheme and host, lower case; the host is "" for an address without one (file:).
bool parse_url(const CurlFunctions& curl, std::string_view url, UrlParts& out) {
  CURLU* u = curl.curl_url();
  if (!u) return false;
  bool ok = curl.curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  char* host = nullptr;
  if (ok) ok = curl.curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  if (ok) {
    curl.curl_url_get(u, CURLUPART_HOST, &host, 0);
    out.scheme = lower_ascii(scheme);
    out.host = host ? lower_ascii(host) : "";
  }
  curl.curl_free(scheme);
  curl.curl_free(host);
  curl.curl_url_cleanup(u);
  return ok;
}

bool is_loopback_host(std::string host) {
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    in6_addr a6{};
    return inet_pton(AF_INET6, host.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
  }
  in_addr a4{};
  if (inet_pton(AF_INET, host.c_str(), &a4) != 1) return false;
  return (ntohl(a4.s_addr) >> 24) == 127;
}

std::string join_url(const std::string& base, std::string_view path) {
  std::string url = base;
  if (!url.empty() && url.back() != '/' && !path.empty()) url += '/';
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  url += path;
  return url;
}

// Why this URL may not be fetched, or "" when it may.
std::string refusal(const CurlFunctions& curl, const std::string& url) {
  UrlParts parts;
  if (!parse_url(curl, url, parts)) return "refused, not a valid address: " + url;
  if (parts.scheme == "https" && !parts.host.empty()) return "";
  if (parts.scheme == "http") {
    if (is_loopback_host(parts.host)) return "";
    return "refused, plain http is allowed only to loopback: " + parts.host;
  }
  return "refused, only http and https are allowed: " + url;
}

std::string trace_text(std::string_view path, std::string_view body, const std::vector<std::string>& secret_fields) {
  std::string out(path.substr(0, path.find('?')));
  size_t q = path.find('?');
  if (q != std::string_view::npos) out += "?" + mask_secrets(path.substr(q + 1), secret_fields);
  if (!body.empty()) out += " " + mask_secrets(body, secret_fields);
  return out;
}

// One line for the trace: an answer cut short, line ends shown as blanks.
std::string trace_answer(std::string_view body, const std::vector<std::string>& secret_fields) {
  std::string out = mask_secrets(body.substr(0, 200), secret_fields);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  if (body.size() > 200) out += "...";
  return out;
}

// A request on its way: described by send() on the main thread, then
// exchanged by the worker, which alone makes its curl handle.
struct Transfer {
  std::string url;
  std::string path;
  HttpMethod method = HttpMethod::get;
  std::string post_body;  // URL-encoded windows-1254
  bool decode_vars = false;
  HttpDone done;

  const CurlFunctions* curl = nullptr;
  CURL* easy = nullptr;
  std::string body;
  bool too_large = false;
  size_t max_body = 0;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl->curl_easy_cleanup(easy);
  }
};

size_t on_write(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * n;
  if (t->body.size() + len > t->max_body) {
    t->too_large = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, len);
  return len;
}

// The transfer's easy handle with every option of its request; false when
// curl gives no handle.
bool prepare(const CurlFunctions& curl, Transfer& t, const HttpSettings& s) {
  t.curl = &curl;
  t.max_body = s.max_body;
  t.easy = curl.curl_easy_init();
  CURL* e = t.easy;
  if (!e) return false;
  curl.curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could leave the checked address
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.ca_file.empty()) curl.curl_easy_setopt(e, CURLOPT_CAINFO, s.ca_file.c_str());
  curl.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.timeout_ms);
  curl.curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  curl.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_write);
  curl.curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  if (t.method == HttpMethod::post) {
    curl.curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl.curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.post_body.size()));
    curl.curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.post_body.c_str());
  } else if (t.method == HttpMethod::head) {
    curl.curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  }
  return true;
}

HttpResult failure(std::string why, HttpFault fault) {
  HttpResult r;
  r.error = std::move(why);
  r.fault = fault;
  return r;
}

HttpResult make_result(const CurlFunctions& curl, Transfer& t, CURLcode code) {
  HttpResult r;
  long status = 0;
  curl.curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  r.body_utf8 = from_cp1254(t.body);
  if (t.too_large) {
    r.error = "answer larger than " + std::to_string(t.max_body) + " bytes";
    r.fault = HttpFault::transport;
  } else if (code != CURLE_OK) {
    r.error = t.errbuf[0] ? t.errbuf : curl.curl_easy_strerror(code);
    r.fault = code == CURLE_OPERATION_TIMEDOUT                                      ? HttpFault::timed_out
              : code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ? HttpFault::refused
                                                                                    : HttpFault::transport;
  } else if (status < 200 || status > 299) {
    r.error = "status " + std::to_string(status);
    r.fault = HttpFault::status;
  } else {
    r.ok = true;
  }
  if (r.ok && t.decode_vars) r.vars = decode_answer(t.body);
  return r;
}

}  // namespace

std::map<std::string, std::string> decode_answer(std::string_view body) {
  std::map<std::string, std::string> vars;
  for (const auto& [name, value] : decode_form(body)) vars[from_cp1254(name)] = from_cp1254(value);
  return vars;
}

bool is_loopback_url(std::string_view url) {
  const CurlFunctions* curl = load_curl();
  UrlParts parts;
  return curl && parse_url(*curl, url, parts) && is_loopback_host(parts.host);
}

std::string mask_secrets(std::string_view form_text, const std::vector<std::string>& secret_fields) {
  std::string out;
  size_t pos = 0;
  while (pos <= form_text.size()) {
    size_t amp = form_text.find('&', pos);
    if (amp == std::string_view::npos) amp = form_text.size();
    std::string_view pair = form_text.substr(pos, amp - pos);
    size_t eq = pair.find('=');
    if (eq != std::string_view::npos && is_secret_name(url_decode(pair.substr(0, eq)), secret_fields))
      out += std::string(pair.substr(0, eq)) + "=***";
    else out += pair;
    if (amp < form_text.size()) out += '&';
    pos = amp + 1;
  }
  return out;
}

// The worker thread loads the library, then owns the curl multi handle and
// every transfer handed to it. Until the multi handle exists (and for good
// when the library is missing) it waits on `wake`; afterwards in curl_multi_poll,
// which curl_multi_wakeup ends.
struct HttpClient::Worker {
  Inbox& inbox;
  std::shared_ptr<bool> alive;
  const HttpSettings settings;
  CurlLibrary& library;
  std::mutex mu;
  std::condition_variable wake;
  std::vector<std::unique_ptr<Transfer>> pending;  // guarded by mu
  bool stop = false;                               // guarded by mu
  const CurlFunctions* curl = nullptr;             // set once by the worker, under mu
  CURLM* multi = nullptr;                          // likewise
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
  std::thread thread;

  Worker(Inbox& in, std::shared_ptr<bool> a, HttpSettings s, CurlLibrary& lib)
      : inbox(in), alive(std::move(a)), settings(std::move(s)), library(lib) {
    thread = std::thread([this] { run(); });
  }

  void add(std::unique_ptr<Transfer> t) {
    std::lock_guard<std::mutex> lock(mu);
    pending.push_back(std::move(t));
    wake_up();
  }

  // Under mu.
  void wake_up() {
    if (multi) curl->curl_multi_wakeup(multi);
    wake.notify_one();
  }

  void run() {
    open();
    std::vector<std::unique_ptr<Transfer>> batch;
    while (take(batch)) {
      for (auto& t : batch) start(std::move(t));
      batch.clear();
      if (multi) exchange();
    }
  }

  // Waits for a load of the library already under way, or loads it.
  void open() {
    const CurlFunctions* c = library.functions();
    CURLM* m = c ? c->curl_multi_init() : nullptr;
    std::lock_guard<std::mutex> lock(mu);
    curl = c;
    multi = m;
  }

  // The transfers handed over since the last call; false once stopped.
  bool take(std::vector<std::unique_ptr<Transfer>>& batch) {
    std::unique_lock<std::mutex> lock(mu);
    if (!multi) wake.wait(lock, [this] { return stop || !pending.empty(); });
    if (stop) return false;
    batch.swap(pending);
    return true;
  }

  void start(std::unique_ptr<Transfer> t) {
    // Without the library the server is as good as unreachable: the game waits and tries again.
    if (!multi) return answer(*t, failure("no HTTP library", HttpFault::refused));
    if (std::string why = refusal(*curl, t->url); !why.empty()) {
      std::fprintf(stderr, "http: %s\n", why.c_str());
      return answer(*t, failure(why, HttpFault::refused));
    }
    if (!prepare(*curl, *t, settings)) return answer(*t, failure("no transfer handle", HttpFault::transport));
    curl->curl_multi_add_handle(multi, t->easy);
    running.push_back(std::move(t));
  }

  void exchange() {
    int still = 0;
    curl->curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* m = curl->curl_multi_info_read(multi, &left)) {
      if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
    }
    curl->curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  void finish(CURL* easy, CURLcode code) {
    auto it = std::find_if(running.begin(), running.end(), [easy](auto& t) { return t->easy == easy; });
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(*it);
    running.erase(it);
    curl->curl_multi_remove_handle(multi, easy);
    answer(*t, make_result(*curl, *t, code));
  }

  // The answer goes to the game on the main loop.
  void answer(Transfer& t, HttpResult result) {
    inbox.post([&in = inbox, a = alive, tr = settings.trace, secrets = settings.secret_fields, path = t.path,
                done = std::move(t.done), result = std::move(result)] {
      // The count drops only once the game has the answer, so a headless run
      // never sees a quiet moment between the transfer and its handling.
      if (*a) {
        if (tr) {
          if (result.ok)
            tr("http: answer " + path + " " + std::to_string(result.status) + " " +
               trace_answer(result.body_utf8, secrets));
          else tr("http: failed " + path + ": " + result.error);
        }
        if (done) done(result);
      }
      in.end_work();
    });
  }

  // Main thread, after the thread has been joined.
  void cancel_all() {
    for (auto& t : running) {
      curl->curl_multi_remove_handle(multi, t->easy);
      inbox.end_work();
    }
    running.clear();
    for (size_t i = 0; i < pending.size(); ++i) inbox.end_work();
    pending.clear();
  }

  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mu);
      stop = true;
      wake_up();
    }
    if (thread.joinable()) thread.join();
    cancel_all();
    if (multi) curl->curl_multi_cleanup(multi);
  }
};

HttpClient::HttpClient(Inbox& inbox, HttpSettings settings, CurlLibrary& curl)
    : inbox_(inbox), settings_(std::move(settings)), alive_(std::make_shared<bool>(true)) {
  worker_ = std::make_unique<Worker>(inbox_, alive_, settings_, curl);
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::shutdown() {
  *alive_ = false;
  worker_.reset();
}

void HttpClient::post_form(std::string path, FormVars vars, HttpDone done) {
  send({HttpMethod::post, std::move(path), std::move(vars), true}, std::move(done));
}

void HttpClient::get_form(std::string path, HttpDone done) {
  send({HttpMethod::get, std::move(path), {}, true}, std::move(done));
}

void HttpClient::get_text(std::string path, HttpDone done) {
  send({HttpMethod::get, std::move(path), {}, false}, std::move(done));
}

void HttpClient::send(HttpRequest request, HttpDone done) {
  const char* method = request.method == HttpMethod::post   ? "POST"
                       : request.method == HttpMethod::head ? "HEAD"
                                                            : "GET";
  if (settings_.trace)
    settings_.trace(std::string("http: ") + method + " " +
                    trace_text(request.path, encode_form(request.vars), settings_.secret_fields));
  if (!worker_) {
    std::fprintf(stderr, "http: refused, the client is shut down\n");
    return;  // nothing may run after shutdown
  }

  auto t = std::make_unique<Transfer>();
  t->url = join_url(settings_.base_url, request.path);
  t->path = request.path;
  t->method = request.method;
  t->decode_vars = request.decode_vars;
  t->done = std::move(done);
  if (request.method == HttpMethod::post) {
    FormVars coded;
    coded.reserve(request.vars.size());
    for (const auto& [name, value] : request.vars) coded.emplace_back(to_cp1254(name), to_cp1254(value));
    t->post_body = encode_form(coded);
  }
  // The answer, or the refusal of a forbidden address, comes on the main loop,
  // never from inside send().
  inbox_.begin_work();
  worker_->add(std::move(t));
}

}  // namespace platform
