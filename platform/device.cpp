/*
 * Gives a device identifier, either by checking a given string or by deriving one from a machine
 * id file. The derivation uses the parsed id as the key of an HMAC-SHA-256 over the salt, so the
 * same machine and salt give the same value. Refused or unusable input gives an empty string.
 */
#include "platform/device.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// The 16 bytes of a machine id: 32 hexadecimal digits on one line.
std::optional<std::array<unsigned char, 16>> parse_machine_id(const std::string& line) {
  std::array<unsigned char, 16> id{};
  size_t len = 0;
  // With a null end pointer, sodium_hex2bin fails on a character that is not a hexadecimal digit
  // instead of stopping there.
  if (line.size() != 32 ||
      sodium_hex2bin(id.data(), id.size(), line.data(), line.size(), nullptr, &len, nullptr) != 0 || len != id.size())
    return std::nullopt;
  return id;
}

}  // namespace

std::string device_identifier(std::string_view given) {
  if (given.size() > 128) {
    std::fprintf(stderr, "device: identifier longer than 128 bytes refused\n");
    return "";
  }
  for (char c : given) {
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
      std::fprintf(stderr, "device: identifier with control characters refused\n");
      return "";
    }
  }
  return std::string(given);
}

std::string machine_device_identifier(std::string_view app_salt, const std::string& machine_id_file) {
  std::ifstream in(machine_id_file);
  // A file that cannot be opened gives "" silently; one with unusable content is reported below.
  if (!in) return "";
  std::string line;
  std::getline(in, line);
  auto id = parse_machine_id(line);
  if (!id) {
    std::fprintf(stderr, "device: %s holds no machine id; the game has no device identifier\n",
                 machine_id_file.c_str());
    return "";
  }
  if (sodium_init() < 0) {
    std::fprintf(stderr, "device: libsodium failed to start; the game has no device identifier\n");
    return "";
  }
  // Keyed by the machine id, over the salt: as systemd derives application ids.
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, id->data(), id->size());
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(app_salt.data()), app_salt.size());
  crypto_auth_hmacsha256_final(&st, mac.data());
  // The state was derived from the machine id, so it is wiped from the stack.
  sodium_memzero(&st, sizeof st);
  // The first 16 MAC bytes make 32 digits, and the terminating NUL fills the 33rd place.
  std::array<char, 33> hex{};
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), 16);
  return std::string(hex.data(), 32);
}

}  // namespace platform
