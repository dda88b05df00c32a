// libcurl, loaded when the network first needs it (dlopen) rather than linked,
// so that starting the program does not wait for it and the thirty-odd
// libraries it pulls in (TLS, Kerberos, LDAP, ...). The header still gives the
// types and the macros; the functions are called through the table below.
//
// A library loads once, on the first ask from any thread; a second thread that
// asks meanwhile waits for the same load and gets the same table. Without the
// library, or with one of its functions missing, the ask gives nullptr, with
// one line on stderr said once: the HTTP client then fails every request as
// it does when the server cannot be reached.
#pragma once

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/shared_object.h"

namespace platform {

#define FAIRY_CURL_FUNCTIONS(X)                                                                     \
  X(curl_global_init) X(curl_free) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt)       \
  X(curl_easy_getinfo) X(curl_easy_strerror) X(curl_multi_init) X(curl_multi_cleanup)               \
  X(curl_multi_add_handle) X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_info_read) \
  X(curl_multi_poll) X(curl_multi_wakeup) X(curl_url) X(curl_url_cleanup) X(curl_url_set) X(curl_url_get)

struct CurlFunctions {
  FAIRY_CURL_FUNCTIONS(FAIRY_FUNCTION_POINTER)
};

class CurlLibrary {
 public:
  explicit CurlLibrary(std::string file) : file_(std::move(file)) {}
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // Any thread: loads the file on the first call and runs curl_global_init;
  // the table, or nullptr when the library is unusable.
  const CurlFunctions* functions();

 private:
  bool load();

  std::string file_;
  std::once_flag once_;
  CurlFunctions table_;
  bool loaded_ = false;  // written once, inside once_
};

// The process's libcurl (Debian's libcurl.so.4).
CurlLibrary& system_curl();
inline const CurlFunctions* load_curl() { return system_curl().functions(); }

}  // namespace platform
