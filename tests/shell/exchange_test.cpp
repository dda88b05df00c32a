/*
 * Checks how a server answer, a set of named text fields, is turned into a verdict or a value. One
 * judgement looks only at the first character of a chosen field, a stricter one wants the whole of
 * "sonuc" to be "1", and the readers give numbers and texts. No server or stage is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "server/exchange.h"

using server::Answer;
using server::Code;

namespace {

TEST(Judging, FirstCharacterDecides) {
  struct {
    Answer answer;
    const char* field;
    Code code;
  } cases[] = {
      {{{"sonuc", "1"}}, "sonuc", Code::Success},
      {{{"sonuc", "1 \r\n"}}, "sonuc", Code::Success},  // a trailing blank or line end
      {{{"sonuc", "10"}}, "sonuc", Code::Success},
      {{{"sonuc", "0"}}, "sonuc", Code::Failure},
      {{{"sonuc", "2"}}, "sonuc", Code::Taken},
      {{{"sonuc", " 1"}}, "sonuc", Code::Other},
      {{{"sonuc", ""}}, "sonuc", Code::Other},
      {{{"sonucx", "1"}}, "sonuc", Code::Other},
      {{}, "sonuc", Code::Other},
      {{{"unicgelen", "1"}, {"sonuc", "0"}}, "unicgelen", Code::Success},
  };
  // So "10" passes as Success, while " 1" is Other because its first character is a blank.
  for (const auto& c : cases) EXPECT_EQ(server::judge(c.answer, c.field), c.code);
}

// Here "1 " and "11" fail, though judge() would take both as Success.
TEST(Judging, ScoreListCountNeedsExactlyOne) {
  EXPECT_TRUE(server::judgeExact({{"sonuc", "1"}, {"sayi", "10"}}));
  EXPECT_FALSE(server::judgeExact({{"sonuc", "1 "}}));
  EXPECT_FALSE(server::judgeExact({{"sonuc", "11"}}));
  EXPECT_FALSE(server::judgeExact({}));
}

TEST(Judging, NumbersAndTexts) {
  Answer a{{"puan", "120"}, {"levels", " 3 "}, {"can", "x"}, {"kulad", "Ayşe"}};
  EXPECT_EQ(server::number(a, "puan"), 120);
  EXPECT_EQ(server::number(a, "levels"), 3);
  // Text that is no number and a field that is absent both read as NaN, which equals nothing,
  // itself included, so isnan is needed.
  EXPECT_TRUE(std::isnan(server::number(a, "can")));
  EXPECT_TRUE(std::isnan(server::number(a, "nothing")));
  EXPECT_EQ(server::text(a, "kulad"), "Ayşe");
  EXPECT_EQ(server::num(120), "120");
  EXPECT_EQ(server::num(-3), "-3");
}

}  // namespace
