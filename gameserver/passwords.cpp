/*
 * Hashes and checks passwords, with a semaphore limiting how many threads do so together.
 * init_library must succeed before an object is built, since the constructor already draws random
 * bytes and makes a hash. waste_verify checks against that hash, so it takes the same path as a
 * real check.
 */
#include "gameserver/passwords.h"

#include <sodium.h>

#include <algorithm>

namespace gameserver {

bool Passwords::init_library() { return sodium_init() >= 0; }

// With a count of 0 the constructor's own hash() call would block forever, hence the lower bound
// of 1.
Passwords::Passwords(HashCost cost, int max_parallel) : gate_(std::clamp(max_parallel, 1, 4096)) {
  switch (cost) {
    case HashCost::min:
      ops_ = crypto_pwhash_OPSLIMIT_MIN;
      mem_ = crypto_pwhash_MEMLIMIT_MIN;
      break;
    case HashCost::interactive:
      ops_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
      mem_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
      break;
    case HashCost::moderate:
      ops_ = crypto_pwhash_OPSLIMIT_MODERATE;
      mem_ = crypto_pwhash_MEMLIMIT_MODERATE;
      break;
    case HashCost::sensitive:
      ops_ = crypto_pwhash_OPSLIMIT_SENSITIVE;
      mem_ = crypto_pwhash_MEMLIMIT_SENSITIVE;
      break;
  }
  // A hash of a random throw-away password with the same limits, for waste_verify().
  char random_pw[32];
  randombytes_buf(random_pw, sizeof random_pw);
  dummy_ = hash(std::string_view(random_pw, sizeof random_pw)).value_or("");
  sodium_memzero(random_pw, sizeof random_pw);
}

std::optional<std::string> Passwords::hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  gate_.acquire();
  int rc = crypto_pwhash_str(out, password.data(), password.size(), ops_, mem_);
  gate_.release();
  if (rc != 0) return std::nullopt;
  return std::string(out);
}

bool Passwords::verify(std::string_view stored, std::string_view password) {
  // A string filling the buffer would leave no room for the terminating zero. The cost is read
  // from the stored string, not from ops_ and mem_, so hashes made at another cost still match.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  char str[crypto_pwhash_STRBYTES] = {};
  std::copy(stored.begin(), stored.end(), str);
  gate_.acquire();
  int rc = crypto_pwhash_str_verify(str, password.data(), password.size());
  gate_.release();
  return rc == 0;
}

void Passwords::waste_verify(std::string_view password) {
  if (!dummy_.empty()) (void)verify(dummy_, password);
}

}  // namespace gameserver
