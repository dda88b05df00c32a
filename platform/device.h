// The device identifier.
//
// Linux has no identifier of the device for an application, so one is made
// the way desktop systems derive per-application ids: a keyed hash (HMAC-SHA256)
// of the machine's id (/etc/machine-id) with the application's own salt. It is
// the same for one application on one machine across runs, tells nothing of the
// machine id itself, and two applications with different salts get ids that
// cannot be linked. Where the machine has no id it is "".
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `given` is the identifier from a setting or the command line, "" for none.
// One with control characters, or longer than 128 bytes, is refused on stderr and "" is used.
std::string device_identifier(std::string_view given = {});

// The application's identifier on this machine: 32 lowercase hexadecimal
// digits, or "" when `machine_id_file` is missing or holds no machine id (the
// latter with a line on stderr).
std::string machine_device_identifier(std::string_view app_salt,
                                      const std::string& machine_id_file = "/etc/machine-id");

}  // namespace platform
