// The game's side of the exchange with its web server: one format for every
// path. A request is a form post of URL-encoded variables (or a plain fetch);
// the answer is decoded as URL-encoded variables and judged by its result field
// (`unicgelen` for the device lookup, `sonuc` for all others): only the first
// character counts, "1" success, "0" failure, "2" nickname taken; the row
// count of the score list needs a result that is exactly "1".
//
// The game attaches one handler per request: a request that gets no answer
// changes nothing. Only the device lookup at boot also hears of a failure, so
// that the splash can wait for the server and ask again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/form.h"

namespace platform {
class HttpClient;
struct HttpResult;
}  // namespace platform

namespace server {

using Answer = std::map<std::string, std::string>;

enum class Code { Success, Failure, Taken, Other };

// The first character of the result field; Other when it is missing or empty.
Code judge(const Answer& answer, std::string_view field = "sonuc");
// The score-list count: success only for a result that is exactly "1".
bool judgeExact(const Answer& answer, std::string_view field = "sonuc");
// A field read as a decimal number (NaN when missing or not a number).
double number(const Answer& answer, const std::string& field);
std::string text(const Answer& answer, const std::string& field);
// Numbers go out as their decimal text, whole numbers without a fraction.
std::string num(double v);
// Why a request brought no answer, in a few words for a log line: "refused",
// "timed out", "status 404", or the transport's own words.
std::string failure(const platform::HttpResult& result);

// Every path of the server, under its base address.
namespace paths {
inline constexpr const char* unic = "lumounic.asp";
inline constexpr const char* skorun = "lumoskorun.asp";
inline constexpr const char* kayitun = "lumokayitun.asp";
inline constexpr const char* kayitun2 = "lumokayitun2.asp";
inline constexpr const char* girisun = "lumogirisun.asp";
inline constexpr const char* kayit = "lumokayit.asp";
inline constexpr const char* kayit2 = "lumokayit2.asp";
inline constexpr const char* giris = "lumogiris.asp";
inline constexpr const char* giris_cagir = "lumogiris.asp?cagir=1";
inline constexpr const char* bord = "lumobord.asp";
inline constexpr const char* board = "lumoboard.xml";
inline constexpr const char* puanlist = "lumopuan.asp";
}  // namespace paths

using Done = std::function<void(Code code, const Answer& answer)>;
using TextDone = std::function<void(const std::string& text)>;

class Exchange {
 public:
  explicit Exchange(platform::HttpClient* http);

  // The server's base address (for the web view and the monitors).
  std::string baseUrl() const;
  std::string url(const std::string& path) const;

  // ---- one sender per path ----
  // Device lookup. `no_answer` runs, with the failure's words, when the
  // exchange fails without an answer.
  using NoAnswer = std::function<void(const std::string& why)>;
  void lookup(const std::string& unicid, Done done, NoAnswer no_answer = {});
  void reread(const std::string& kuladi, const std::string& unicid, Done done);  // account re-read
  void upload(const std::string& kulad, const std::string& unicid, double levels, double puan, double can,
              Done done);  // score upload
  void registerDevice(const std::string& kuladi, const std::string& unicid, Done done);
  void registerDeviceWithResult(const std::string& kuladi, const std::string& unicid, double puan, double can,
                                double levels, Done done);
  void registerNewUser(const std::string& kuladi, const std::string& unicid, Done done);
  void loginWithDevice(const std::string& kuladi, const std::string& sifre, const std::string& unicid, Done done);
  void registerPassword(const std::string& kuladi, const std::string& sifre, Done done);
  void loginPassword(const std::string& kuladi, const std::string& sifre, const std::string& unicid, Done done);
  void registerPasswordWithResult(const std::string& kuladi, const std::string& sifre, double puan, double can,
                                  double levels, Done done);
  void rereadPassword(const std::string& kuladi, Done done);
  // Score list: the row count (judged exactly) and the document.
  void boardCount(std::function<void(bool ok, const Answer& answer)> done);
  void boardDocument(TextDone done);

  // Requests sent so far, by path (for tests and traces).
  int sent(const std::string& path) const;

 private:
  void post(const char* path, platform::FormVars vars, const char* result_field, Done done, NoAnswer no_answer = {});
  platform::HttpClient* http_;
  std::map<std::string, int> sent_;
};

}  // namespace server
