// A server answer: decoded as the HTTP client decodes it, then judged and read
// as the exchange reads its fields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/http.h"
#include "server/exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  server::Answer answer = platform::decode_answer(std::string_view(reinterpret_cast<const char*>(data), size));
  server::judge(answer);
  server::judge(answer, "unicgelen");
  server::judgeExact(answer);
  for (const char* field : {"sayi", "puan", "levels", "can", "kulad"}) {
    server::number(answer, field);
    server::text(answer, field);
  }
  return 0;
}
