/*
 * Turns each kind of server request into a path, a set of form variables and the name of the field
 * that holds its result. The named senders all go through post(), which counts the request, hands
 * it to the HTTP client and judges the decoded answer before calling `done`; the two score-list
 * fetches do the same steps themselves with a plain get. Without a client a request is counted but
 * no callback runs. The client is held by plain pointer and not owned, so it must stay valid while
 * requests are made.
 */
#include "server/exchange.h"

#include <cmath>

#include "platform/http.h"
#include "platform/var.h"

namespace server {

// Anything after the first character is ignored: "10" is a Success, while " 1" with a leading
// space is Other.
Code judge(const Answer& answer, std::string_view field) {
  auto it = answer.find(std::string(field));
  if (it == answer.end() || it->second.empty()) return Code::Other;
  switch (it->second[0]) {
    case '1': return Code::Success;
    case '0': return Code::Failure;
    case '2': return Code::Taken;
    default: return Code::Other;
  }
}

// Stricter than judge(): "10" or "1 " is false here.
bool judgeExact(const Answer& answer, std::string_view field) {
  auto it = answer.find(std::string(field));
  return it != answer.end() && it->second == "1";
}

// A caller must test the result with std::isnan, because NaN compares unequal even to itself.
double number(const Answer& answer, const std::string& field) {
  auto it = answer.find(field);
  if (it == answer.end()) return std::nan("");
  return platform::text_to_num(it->second);
}

// A missing field and an empty one both give "", so use find() on the answer where the difference
// matters.
std::string text(const Answer& answer, const std::string& field) {
  auto it = answer.find(field);
  return it == answer.end() ? std::string() : it->second;
}

std::string num(double v) { return platform::num_to_text(v); }

std::string failure(const platform::HttpResult& r) {
  switch (r.fault) {
    case platform::HttpFault::refused: return "refused";
    case platform::HttpFault::timed_out: return "timed out";
    case platform::HttpFault::status: return "status " + std::to_string(r.status);
    default: return r.error.empty() ? "no answer" : r.error;
  }
}

Exchange::Exchange(platform::HttpClient* http) : http_(http) {}

std::string Exchange::baseUrl() const { return http_ ? http_->settings().base_url : std::string(); }

std::string Exchange::url(const std::string& path) const {
  std::string base = baseUrl();
  // Adds the slash only where the base lacks one, so `path` should not begin with its own. With no
  // client the base is empty and the bare path comes back.
  if (!base.empty() && base.back() != '/') base += '/';
  return base + path;
}

int Exchange::sent(const std::string& path) const {
  // Uses find() because operator[] would add an entry, which a const method cannot do.
  auto it = sent_.find(path);
  return it == sent_.end() ? 0 : it->second;
}

void Exchange::post(const char* path, platform::FormVars vars, const char* result_field, Done done,
                    NoAnswer no_answer) {
  // Counted before the client is checked, so sent() tells of requests asked for, not of requests
  // answered.
  ++sent_[path];
  if (!http_) return;
  std::string field = result_field;
  // The lambda owns copies of the callbacks and the field name and does not capture `this`, so an
  // answer can arrive after the Exchange is gone. Whatever `done` itself refers to is the caller's
  // to keep alive.
  http_->post_form(path, std::move(vars),
                   [done = std::move(done), no_answer = std::move(no_answer), field](const platform::HttpResult& r) {
                     // No answer, or an error status: the game attaches no handler for it.
                     if (!r.ok) {
                       // lookup() is the one sender that can pass this callback; for the others a
                       // failure ends here in silence.
                       if (no_answer) no_answer(failure(r));
                       return;
                     }
                     if (done) done(judge(r.vars, field), r.vars);
                   });
}

void Exchange::lookup(const std::string& unicid, Done done, NoAnswer no_answer) {
  post(paths::unic, {{"unicid", unicid}}, "unicgelen", std::move(done), std::move(no_answer));
}

void Exchange::reread(const std::string& kuladi, const std::string& unicid, Done done) {
  // Shares its path with lookup(), so sent() counts both together, but its result is read from
  // `sonuc`, not `unicgelen`.
  post(paths::unic, {{"kuladi", kuladi}, {"unicid", unicid}}, "sonuc", std::move(done));
}

void Exchange::upload(const std::string& kulad, const std::string& unicid, double levels, double puan, double can,
                      Done done) {
  // The name goes out as `kulad` here, while the other senders use `kuladi`; these keys are part
  // of the request format.
  post(paths::skorun,
       {{"kulad", kulad}, {"unicid", unicid}, {"levels", num(levels)}, {"puan", num(puan)}, {"can", num(can)}}, "sonuc",
       std::move(done));
}

void Exchange::registerDevice(const std::string& kuladi, const std::string& unicid, Done done) {
  post(paths::kayitun, {{"kuladi", kuladi}, {"unicid", unicid}}, "sonuc", std::move(done));
}

void Exchange::registerDeviceWithResult(const std::string& kuladi, const std::string& unicid, double puan, double can,
                                        double levels, Done done) {
  // Same path as registerDevice(); the three added variables are what sets the two requests apart.
  post(paths::kayitun,
       {{"kuladi", kuladi}, {"unicid", unicid}, {"puan", num(puan)}, {"can", num(can)}, {"levels", num(levels)}},
       "sonuc", std::move(done));
}

void Exchange::registerNewUser(const std::string& kuladi, const std::string& unicid, Done done) {
  post(paths::kayitun2, {{"kuladi", kuladi}, {"unicid", unicid}}, "sonuc", std::move(done));
}

void Exchange::loginWithDevice(const std::string& kuladi, const std::string& sifre, const std::string& unicid,
                               Done done) {
  post(paths::girisun, {{"kuladi", kuladi}, {"sifre", sifre}, {"unicid", unicid}}, "sonuc", std::move(done));
}

void Exchange::registerPassword(const std::string& kuladi, const std::string& sifre, Done done) {
  post(paths::kayit, {{"kuladi", kuladi}, {"sifre", sifre}}, "sonuc", std::move(done));
}

void Exchange::loginPassword(const std::string& kuladi, const std::string& sifre, const std::string& unicid,
                             Done done) {
  post(paths::giris, {{"kuladi", kuladi}, {"sifre", sifre}, {"unicid", unicid}}, "sonuc", std::move(done));
}

void Exchange::registerPasswordWithResult(const std::string& kuladi, const std::string& sifre, double puan, double can,
                                          double levels, Done done) {
  post(paths::kayit2,
       {{"kuladi", kuladi}, {"sifre", sifre}, {"puan", num(puan)}, {"can", num(can)}, {"levels", num(levels)}}, "sonuc",
       std::move(done));
}

void Exchange::rereadPassword(const std::string& kuladi, Done done) {
  // The query is part of the path string, so these requests are counted apart from those of
  // loginPassword().
  post(paths::giris_cagir, {{"kuladi", kuladi}}, "sonuc", std::move(done));
}

void Exchange::boardCount(std::function<void(bool ok, const Answer& answer)> done) {
  ++sent_[paths::bord];
  if (!http_) return;
  http_->get_form(paths::bord, [done = std::move(done)](const platform::HttpResult& r) {
    if (!r.ok) return;
    // `ok` false means that an answer came but was not exactly "1"; when no answer came, `done` is
    // not called at all.
    if (done) done(judgeExact(r.vars), r.vars);
  });
}

void Exchange::boardDocument(TextDone done) {
  ++sent_[paths::board];
  if (!http_) return;
  http_->get_text(paths::board, [done = std::move(done)](const platform::HttpResult& r) {
    if (!r.ok) return;
    // The body is passed on as text, with no result field to judge; parsing it is left to the
    // caller.
    if (done) done(r.body_utf8);
  });
}

}  // namespace server
