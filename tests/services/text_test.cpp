// The code page and the form encoding at the edge of the server exchange.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/form.h"

namespace {

using platform::decode_form;
using platform::encode_form;
using platform::from_cp1254;
using platform::to_cp1254;

struct Letter {
  const char* utf8;
  const char* cp1254;
};

// Every Turkish letter both ways, and the plain ones around them.
const Letter kLetters[] = {
    {"İ", "\xDD"}, {"ı", "\xFD"},      {"Ş", "\xDE"},
    {"ş", "\xFE"}, {"Ğ", "\xD0"},      {"ğ", "\xF0"},
    {"Ü", "\xDC"}, {"ü", "\xFC"},      {"Ö", "\xD6"},
    {"ö", "\xF6"}, {"Ç", "\xC7"},      {"ç", "\xE7"},
    {"€", "\x80"}, {"a Z 0", "a Z 0"}, {"İNTERNETE BAĞLANILDI...", "\xDDNTERNETE BA\xD0LANILDI..."},
};

TEST(CodePage, TurkishLettersBothWays) {
  for (const auto& l : kLetters) {
    EXPECT_EQ(to_cp1254(l.utf8), l.cp1254) << l.utf8;
    EXPECT_EQ(from_cp1254(l.cp1254), l.utf8) << l.utf8;
  }
}

TEST(CodePage, WhatTheCodePageLacksIsMarked) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"ə", "?"},                     // Azerbaijani schwa: no windows-1254 byte
      {"a日b", "a?b"},                // one mark per character, not per byte
      {"x\xF0\x9F\x98\x80y", "x?y"},  // a four-byte character
      {"\xC3", "?"},                  // cut off at the end
      {"\xC3(", "?("},                // lead byte without its continuation
      {"\x80z", "?z"},                // stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(to_cp1254(c.in), c.out) << c.in;
}

TEST(CodePage, UndefinedBytesBecomeReplacementCharacter) {
  for (const char* b : {"\x81", "\x8D", "\x8E", "\x8F", "\x90", "\x9D", "\x9E"})
    EXPECT_EQ(from_cp1254(std::string("a") + b + "b"),
              "a\xEF\xBF\xBD"
              "b")
        << int(static_cast<unsigned char>(b[0]));
}

TEST(Form, EncodesInOrderGiven) {
  EXPECT_EQ(encode_form({{"kuladi", "ali veli"}, {"unicid", ""}, {"a", "x&y=z%"}}),
            "kuladi=ali+veli&unicid=&a=x%26y%3Dz%25");
  EXPECT_EQ(encode_form({{"kuladi", to_cp1254("Işık")}}), "kuladi=I%FE%FDk");
  EXPECT_EQ(encode_form({}), "");
}

TEST(Form, DecodesAnswersAndJunk) {
  using Vars = std::map<std::string, std::string>;
  struct Case {
    const char* body;
    Vars vars;
  } cases[] = {
      {"sonuc=1&kulad=ali&puan=120", {{"sonuc", "1"}, {"kulad", "ali"}, {"puan", "120"}}},
      {"sonuc=1\r\n", {{"sonuc", "1\r\n"}}},  // the game judges the first character
      {"&&sonuc=0&", {{"sonuc", "0"}}},
      {"sonuc", {{"sonuc", ""}}},
      {"=1&sonuc=2", {{"sonuc", "2"}}},
      {"a=1&a=2", {{"a", "2"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"a+b=c+d%20e", {{"a b", "c d e"}}},
      {"a=%zz&b=%4&c=%", {{"a", "%zz"}, {"b", "%4"}, {"c", "%"}}},  // bad escapes stay as written
      {"a=%4g1", {{"a", "%4g1"}}},
      {"sonuc=1&kul", {{"sonuc", "1"}, {"kul", ""}}},  // cut short
      {"", {}},
      {"<html><body><h1>500 Internal Server Error</h1></body></html>",
       {{"<html><body><h1>500 Internal Server Error</h1></body></html>", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_form(c.body), c.vars) << c.body;
}

TEST(Form, EscapedBytesAreCodePageBytes) {
  auto vars = decode_form("kulad=%DE%FEk%FDn+%D6z");
  EXPECT_EQ(from_cp1254(vars["kulad"]), "Şşkın Öz");
}

}  // namespace
