/*
 * Loads libcurl once per CurlLibrary and fills the table of function pointers that callers use
 * from then on. call_once settles a failure too: loaded_ stays false, and later asks get nullptr
 * without another try.
 */
#include "platform/curl_library.h"

#include <cstdio>

namespace platform {

namespace {

void fill_curl(void* handle, CurlFunctions& table, const char*& missing) { FAIRY_CURL_FUNCTIONS(FAIRY_LOOK_UP) }

}  // namespace

const CurlFunctions* CurlLibrary::functions() {
  std::call_once(once_, [this] { loaded_ = load(); });
  return loaded_ ? &table_ : nullptr;
}

bool CurlLibrary::load() {
  if (!load_table(file_.c_str(), table_, fill_curl)) return false;
  if (CURLcode code = table_.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    std::fprintf(stderr, "platform: %s does not start (%s)\n", file_.c_str(), table_.curl_easy_strerror(code));
    return false;
  }
  return true;
}

CurlLibrary& system_curl() {
  static CurlLibrary library("libcurl.so.4");
  return library;
}

}  // namespace platform
