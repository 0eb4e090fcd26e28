/*
 * Pins the number texts of a run file from both sides. Tables fix the exact characters the two
 * writers produce and the tokens the parser takes or refuses, and two round trips feed the
 * writers' output to ParseDecimalNumber. A round trip that fails can therefore come from the
 * writer or the parser, and the tables help to tell which.
 */
#include "runfile/file_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace pricemaps {
namespace {

TEST(ShortestNumberText, WritesPlainTextForOrdinaryValues) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{20, "20"},     {2.3, "2.3"},         {0.04, "0.04"},
               {0.91, "0.91"}, {200, "200"},         {-0.5, "-0.5"},
               {10000, "10000"}, {0.1 + 0.2, "0.30000000000000004"}, {1e-7, "1e-07"}};
  for (const Case& c : cases) EXPECT_EQ(ShortestNumberText(c.value), c.text) << c.value;
}

TEST(ShortestNumberText, EveryFiniteDoubleReadsBackExactly) {
  const double values[] = {1.0 / 3,
                           0.1 + 0.2,
                           -2.0 / 7,
                           3.141592654,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           123456789012345678.0,
                           std::nextafter(0.04, 1.0),
                           std::nextafter(1.0, 0.0)};
  for (double v : values) {
    const std::optional<double> back = ParseDecimalNumber(ShortestNumberText(v));
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << ShortestNumberText(v);
    EXPECT_EQ(*back, v) << ShortestNumberText(v);
  }
}

// The first character holds the minus sign or a blank, so 20 gives " 20 " and -0.5 gives "-0.5 ".
// Negative zero loses its sign. By these cases 1e-5 is still plain and 9e-6 is not, while
// 999999999999999 is plain and 1e15 is not.
TEST(NumberItem, IsSignOrBlankThenDigitsThenBlank) {
  struct Case {
    double value;
    const char* item;
  } cases[] = {{20, " 20 "}, {200, " 200 "}, {1, " 1 "},       {-0.5, "-0.5 "},
               {0, " 0 "},   {-0.0, " 0 "},  {2.3, " 2.3 "},   {-1e-7, "-1e-07 "},
               // Ordinary magnitudes stay plain even where the exponent form would be shorter.
               {100000, " 100000 "}, {-3e6, "-3000000 "}, {0.0001, " 0.0001 "}, {2e-4, " 0.0002 "},
               {1e-5, " 0.00001 "}, {999999999999999, " 999999999999999 "},
               {9e-6, " 9e-06 "}, {1e15, " 1e+15 "}, {-2.5e17, "-2.5e+17 "}};
  for (const Case& c : cases) EXPECT_EQ(NumberItem(c.value), c.item) << c.value;
}

TEST(NumberItem, ReadsBackToTheSameDouble) {
  const double values[] = {1.0 / 3,     0.1 + 0.2,   -2.0 / 7,    1e-5,
                           std::nextafter(1e-5, 0.0), std::nextafter(1e15, 0.0), 1e15,
                           123456.789,  1.0 / 70000, 4.9e-324,    1e-300,
                           1.7976931348623157e308,   -0.00012345678901234567};
  for (double v : values) {
    const std::string item = NumberItem(v);
    ASSERT_EQ(item.back(), ' ') << item;
    // The parser refuses surrounding blanks, so they are cut off first: " 20 " loses both ends,
    // "-0.5 " only its last character because the minus belongs to the number.
    const std::optional<double> back =
        ParseDecimalNumber(item.front() == ' ' ? item.substr(1, item.size() - 2)
                                               : item.substr(0, item.size() - 1));
    ASSERT_TRUE(back.has_value()) << item;
    EXPECT_EQ(*back, v) << item;
  }
}

TEST(ParseDecimalNumber, AcceptsWholeDecimalNumbers) {
  struct Case {
    const char* token;
    double value;
  } cases[] = {{"20", 20},   {"-0.5", -0.5}, {"+3", 3},       {".5", 0.5},   {"5.", 5},
               {"1e3", 1000}, {"1E-3", 0.001}, {"2.5e+2", 250}, {"00012", 12}, {"-0", 0}};
  for (const Case& c : cases) {
    const std::optional<double> v = ParseDecimalNumber(c.token);
    ASSERT_TRUE(v.has_value()) << c.token;
    EXPECT_EQ(*v, c.value) << c.token;
  }
}

// A valid start is not enough ("1.5abc", "1e"), and a value too large for a double, such as 1e400,
// is refused instead of becoming infinity.
TEST(ParseDecimalNumber, RefusesAnythingThatIsNotWhollyAFiniteNumber) {
  const char* tokens[] = {"",     "-",   "+",        ".",    "nan",  "NaN",   "-nan",
                          "inf",  "-inf", "infinity", "1.5abc", "1,5", "0x10", "1e",
                          "1e400", "-1e400", "--1",  "+-1",   "-+1",  "1 2",   " 1",
                          "1 ",   "e5",   "abc"};
  for (const char* token : tokens) {
    EXPECT_FALSE(ParseDecimalNumber(token).has_value()) << '"' << token << '"';
  }
}

}  // namespace
}  // namespace pricemaps
