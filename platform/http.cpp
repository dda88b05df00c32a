#include "platform/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/codepage.h"

namespace platform {
namespace {

std::once_flag curl_once;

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
bool parse_url(std::string_view url, UrlParts& out) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  char* host = nullptr;
  if (ok) ok = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  if (ok) {
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    out.scheme = lower_ascii(scheme);
    out.host = host ? lower_ascii(host) : "";
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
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
std::string refusal(const std::string& url) {
  UrlParts parts;
  if (!parse_url(url, parts)) return "refused, not a valid address: " + url;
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

struct Transfer {
  CURL* easy = nullptr;
  std::string path;
  std::string body;
  bool decode_vars = false;
  bool too_large = false;
  size_t max_body = 0;
  HttpDone done;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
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

HttpResult make_result(Transfer& t, CURLcode code) {
  HttpResult r;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  r.body_utf8 = from_cp1254(t.body);
  if (t.too_large) {
    r.error = "answer larger than " + std::to_string(t.max_body) + " bytes";
    r.fault = HttpFault::transport;
  } else if (code != CURLE_OK) {
    r.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(code);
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
  UrlParts parts;
  return parse_url(url, parts) && is_loopback_host(parts.host);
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

// The worker thread owns the curl multi handle and every transfer handed to it.
struct HttpClient::Worker {
  Inbox& inbox;
  std::shared_ptr<bool> alive;
  std::function<void(std::string)> trace;
  std::vector<std::string> secret_fields;
  CURLM* multi = nullptr;
  std::mutex mu;
  std::vector<std::unique_ptr<Transfer>> pending;  // guarded by mu
  bool stop = false;                               // guarded by mu
  std::vector<std::unique_ptr<Transfer>> running;  // worker thread only
  std::thread thread;

  Worker(Inbox& in, std::shared_ptr<bool> a, std::function<void(std::string)> tr, std::vector<std::string> secrets)
      : inbox(in),
        alive(std::move(a)),
        trace(std::move(tr)),
        secret_fields(std::move(secrets)),
        multi(curl_multi_init()) {
    thread = std::thread([this] { run(); });
  }

  void add(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard<std::mutex> lock(mu);
      pending.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
  }

  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> batch;
      {
        std::lock_guard<std::mutex> lock(mu);
        if (stop) return;
        batch.swap(pending);
      }
      for (auto& t : batch) {
        curl_multi_add_handle(multi, t->easy);
        running.push_back(std::move(t));
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void finish(CURL* easy, CURLcode code) {
    auto it = std::find_if(running.begin(), running.end(), [easy](auto& t) { return t->easy == easy; });
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(*it);
    running.erase(it);
    curl_multi_remove_handle(multi, easy);
    HttpResult result = make_result(*t, code);
    inbox.post([&in = inbox, a = alive, tr = trace, secrets = secret_fields, path = t->path, done = std::move(t->done),
                result = std::move(result)] {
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
      curl_multi_remove_handle(multi, t->easy);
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
    }
    curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    cancel_all();
    curl_multi_cleanup(multi);
  }
};

HttpClient::HttpClient(Inbox& inbox, HttpSettings settings)
    : inbox_(inbox), settings_(std::move(settings)), alive_(std::make_shared<bool>(true)) {
  std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::make_unique<Worker>(inbox_, alive_, settings_.trace, settings_.secret_fields);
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

  std::string url = join_url(settings_.base_url, request.path);
  std::string why = worker_ ? refusal(url) : "refused, the client is shut down";
  if (!why.empty()) {
    std::fprintf(stderr, "http: %s\n", why.c_str());
    if (!worker_) return;  // nothing may run after shutdown
    // Still an answer on the main loop, never a call back from inside send().
    inbox_.begin_work();
    inbox_.post([&in = inbox_, a = alive_, tr = settings_.trace, path = request.path, why, done = std::move(done)] {
      if (*a) {
        if (tr) tr("http: failed " + path + ": " + why);
        HttpResult r;
        r.error = why;
        r.fault = HttpFault::refused;
        if (done) done(r);
      }
      in.end_work();
    });
    return;
  }

  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  t->path = request.path;
  t->decode_vars = request.decode_vars;
  t->max_body = settings_.max_body;
  t->done = std::move(done);
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could leave the checked address
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.ca_file.c_str());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.timeout_ms);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  if (request.method == HttpMethod::post) {
    FormVars coded;
    coded.reserve(request.vars.size());
    for (const auto& [name, value] : request.vars) coded.emplace_back(to_cp1254(name), to_cp1254(value));
    std::string body = encode_form(coded);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else if (request.method == HttpMethod::head) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  }
  inbox_.begin_work();
  worker_->add(std::move(t));
}

}  // namespace platform
