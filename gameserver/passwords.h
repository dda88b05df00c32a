// Password hashing: libsodium crypto_pwhash_str (Argon2id), salted and slow.
// Only the hash string is ever stored; the password itself is never kept or logged.
#pragma once

#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

#include "gameserver/options.h"

namespace gameserver {

class Passwords {
 public:
  // `max_parallel` bounds how many hashes run at once (each takes the memory limit).
  Passwords(HashCost cost, int max_parallel);

  // sodium_init(); false when libsodium cannot start.
  static bool init_library();

  // The crypto_pwhash_str string, or nullopt when hashing failed (out of memory).
  std::optional<std::string> hash(std::string_view password);

  // True when `password` matches `stored`; a broken stored string never matches.
  bool verify(std::string_view stored, std::string_view password);

  // Spends the time of one verification, for log-ins of unknown nicknames.
  void waste_verify(std::string_view password);

 private:
  unsigned long long ops_;
  size_t mem_;
  std::counting_semaphore<4096> gate_;
  std::string dummy_;
};

}  // namespace gameserver
