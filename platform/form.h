// URL-encoded form variables: what the game posts and what the server answers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Variables in the order they are sent.
using FormVars = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: letters, digits and -._* stay, a blank
// becomes '+', every other byte %XX. Works on bytes: encode after any code page change.
std::string url_encode(std::string_view bytes);
std::string url_decode(std::string_view text);

// "a=1&b=2" in the order given.
std::string encode_form(const FormVars& vars);

// "a=1&b=2" into a map. Junk never throws: a pair without '=' reads as empty,
// a bad escape stays as written, a later duplicate replaces an earlier one.
std::map<std::string, std::string> decode_form(std::string_view body);

}  // namespace platform
