// The game server exchange over HTTP: form posts and plain fetches under one
// base address. A worker thread runs the transfers; every answer comes back to
// the game on the main loop through the inbox, so no frame ever waits on the net.
//
// Text crosses the wire in windows-1254: request values are converted from
// UTF-8 before they are URL-encoded, answers are converted back to UTF-8.
// HTTPS always checks certificates; plain HTTP is allowed only to loopback.
//
// The worker loads libcurl (curl_library.h) before its first transfer, so the
// main thread never waits for it; without the library every request fails as
// it does when the server cannot be reached.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "platform/inbox.h"

namespace platform {

// Why a request failed, in kinds a caller may tell apart.
enum class HttpFault {
  none,       // a 2xx answer came
  refused,    // no connection: nothing listens, the host is unknown, or the client refused the address
  timed_out,  // no answer within the time-out
  status,     // an answer with another status
  transport,  // any other failure (TLS, a broken or too large answer)
};

struct HttpResult {
  bool ok = false;  // an answer with a 2xx status came
  int status = 0;   // HTTP status; 0 when no answer came at all
  HttpFault fault = HttpFault::none;
  std::string body_utf8;
  std::map<std::string, std::string> vars;  // decoded answer, for form requests
  std::string error;                        // why it failed, for the trace
};

using HttpDone = std::function<void(const HttpResult&)>;

struct HttpSettings {
  std::string base_url;                    // every path is appended to it
  std::string ca_file;                     // extra CA bundle (a test server's), empty for the system's
  long timeout_ms = 30000;                 // the whole exchange; the game itself never gives up
  size_t max_body = 8u << 20;              // a larger answer is a failure
  std::function<void(std::string)> trace;  // request paths and answers, passwords masked
  // Form fields whose values the trace masks: a field whose name starts with
  // one of these (any case), besides every field with "password" in its name.
  std::vector<std::string> secret_fields;
};

enum class HttpMethod { get, post, head };

struct HttpRequest {
  HttpMethod method = HttpMethod::get;
  std::string path;          // under the base address, may hold a query ("lumogiris.asp?cagir=1")
  FormVars vars;             // POST body, in this order
  bool decode_vars = false;  // decode the answer as URL-encoded variables
};

class CurlLibrary;
CurlLibrary& system_curl();

class HttpClient {
 public:
  // curl: the library the worker loads, the process's libcurl unless a test gives another.
  HttpClient(Inbox& inbox, HttpSettings settings, CurlLibrary& curl = system_curl());
  ~HttpClient();  // shutdown()
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POST of URL-encoded variables; the answer is decoded into vars.
  void post_form(std::string path, FormVars vars, HttpDone done);
  // GET whose answer is URL-encoded variables.
  void get_form(std::string path, HttpDone done);
  // GET of a text (an XML document, a page).
  void get_text(std::string path, HttpDone done);
  // Any request; done runs on the main loop, exactly once unless the client is shut down first.
  void send(HttpRequest request, HttpDone done);

  // Main thread: cancel what is in flight and stop the worker. No callback runs afterwards.
  void shutdown();

  const HttpSettings& settings() const { return settings_; }

 private:
  struct Worker;
  Inbox& inbox_;
  HttpSettings settings_;
  std::shared_ptr<bool> alive_;  // read on the main thread by every posted completion
  std::unique_ptr<Worker> worker_;
};

// An answer's URL-encoded variables, names and values from windows-1254 to
// UTF-8 (decoded first: an escaped byte is a windows-1254 byte). Never throws.
std::map<std::string, std::string> decode_answer(std::string_view body);

// Whether plain HTTP may go to this URL's host: 127.0.0.0/8, ::1 or localhost
// (loads libcurl, whose parser the client uses; false without it).
bool is_loopback_url(std::string_view url);

// A form body or query for the trace: values of password fields and of the
// secret fields (as in HttpSettings) become "***".
std::string mask_secrets(std::string_view form_text, const std::vector<std::string>& secret_fields);

}  // namespace platform
