/*
 * Pins down how the platform turns numbers into text and back, how a loosely typed Var compares,
 * and how FieldTable reads and writes bound variables by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/fields.h"
#include "platform/var.h"

using namespace platform;

namespace {

// Whole numbers below 1e21 are written out with the double's exact digits, hence ...998976;
// exponents begin at 1e21. 9.5e18 does not fit a signed 64-bit integer, so a plain cast would not
// do. Negative zero loses its sign.
TEST(NumberText, OneRuleForTheWholeGame) {
  struct {
    double v;
    const char* text;
  } cases[] = {{7, "7"},
               {-12, "-12"},
               {0, "0"},
               {-0.0, "0"},
               {0.1, "0.1"},
               {2.5, "2.5"},
               {1.0 / 3, "0.3333333333333333"},
               {1e21, "1e+21"},
               {123456789, "123456789"},
               {-9007199254740992.0, "-9007199254740992"},
               {8.999999999999999e18, "8999999999999998976"},
               {9.5e18, "9500000000000000000"},
               {1e20, "100000000000000000000"},
               {std::nan(""), "NaN"},
               {std::numeric_limits<double>::infinity(), "Infinity"}};
  for (auto& c : cases) EXPECT_EQ(num_to_text(c.v), c.text) << c.v;
}

TEST(Var, NothingComparesFalseWithEveryNumber) {
  Var nothing;
  EXPECT_FALSE(nothing == 0);
  // != is not the opposite of ==: with nothing or non-numeric text on one side, both are false.
  // Numeric text compares as its number.
  EXPECT_FALSE(nothing != 0);
  EXPECT_FALSE(nothing < 1);
  EXPECT_FALSE(nothing >= 0);
  EXPECT_EQ(nothing.text(), "undefined");
  Var rows = std::string("12");
  EXPECT_TRUE(rows == 12);
  EXPECT_TRUE(rows > 3);
  Var junk = std::string("abc");
  EXPECT_FALSE(junk == 0);
  EXPECT_FALSE(junk != 0);
  EXPECT_FALSE(junk < 1);
  Var n = 3.0;
  EXPECT_TRUE(n != 4);
  EXPECT_EQ(text_to_num(" 5 "), 5);
  EXPECT_EQ(text_to_num(""), 0);
  EXPECT_TRUE(std::isnan(text_to_num("0x10")));
}

// The table writes through the bound pointers, so the variables must outlive it. A value of the
// wrong type is refused and leaves the field unchanged.
TEST(FieldTable, ReadsAndWritesByName) {
  double puan = 10;
  int32_t degl5 = 0;
  std::string durum;
  Var dosyano;
  FieldTable t;
  t.bind("puan", &puan);
  t.bind("degl5", &degl5);
  t.bind("durum", &durum);
  t.bind("dosyano", &dosyano);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*t.get("dosyano")));
  EXPECT_FALSE(t.get("nope").has_value());
  EXPECT_TRUE(t.set("degl5", 2.9));
  EXPECT_EQ(degl5, 2);  // an integer field cuts the fraction
  EXPECT_FALSE(t.set("puan", std::string("x")));
  EXPECT_EQ(puan, 10);
  EXPECT_TRUE(t.set("durum", std::string("unic_var")));
  EXPECT_EQ(durum, "unic_var");
  EXPECT_TRUE(t.set("dosyano", std::string("4")));
  EXPECT_TRUE(dosyano == 4);
}

}  // namespace
