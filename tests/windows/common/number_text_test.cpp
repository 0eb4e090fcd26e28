/*
 * Checks both directions between typed text and numbers: ReadNumber takes the text of a box and
 * gives a finite double, while NumberText and SingleNumberText write numbers with up to fifteen
 * and seven significant digits. Tables pair inputs with exact results, and a separate test sends
 * values through NumberText and back through ReadNumber, since the two have to agree on rounding,
 * exponents and the limits of the range.
 */
#include "windows/common/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace pricemaps::ui {
namespace {

struct ReadCase {
  const char* text;
  double expected;
};

TEST(ReadNumber, TakesTheLongestLeadingDecimalNumber) {
  // The first comma or point is the decimal separator and a second one ends the number, so "1,2.3"
  // gives 1.2. An exponent without digits is dropped, "1e+" giving 1. Too large a number becomes
  // the largest double of its sign, but "0.000e999" stays 0 because its digits are all zero.
  const ReadCase cases[] = {
      {"2.3", 2.3},       {"  2.5", 2.5},     {"\t7", 7},          {"-3", -3},
      {"+4.5", 4.5},      {"2.5abc", 2.5},    {"1e", 1},           {"1e+", 1},
      {"1E3", 1000},      {"2.5e-3x", 0.0025}, {"5.e2", 500},      {".5", 0.5},
      {"-.25", -0.25},    {"7.", 7},          {"12 34", 12},       {"1.2.3", 1.2},
      {"0.04", 0.04},     {"13.9", 13.9},     {"1,5", 1.5},        {"abc", 0},
      {"2,5", 2.5},       {"-0,25", -0.25},   {",5", 0.5},         {"2,5e-1", 0.25},
      {"1,2,3", 1.2},     {"1.2,3", 1.2},     {"1,2.3", 1.2},      {",", 0},
      {"", 0},            {"   ", 0},         {".", 0},            {"-", 0},
      {"+.", 0},          {"e5", 0},          {"inf", 0},          {"nan", 0},
      {"-inf", 0},        {"Infinity", 0},    {"0x10", 0},         {"1e-400", 0},
      {"1e400", DBL_MAX}, {"-1e400", -DBL_MAX}, {"1e99999999999999999999", DBL_MAX},
      {"0.000e999", 0},   {"1e-99999999999999999999", 0},
  };
  for (const ReadCase& c : cases) {
    const double v = ReadNumber(QString::fromUtf8(c.text));
    EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
    EXPECT_TRUE(std::isfinite(v)) << '"' << c.text << '"';
  }
}

TEST(ReadNumber, AHugeDigitStringReadsAsTheLargestDouble) {
  const QString huge = QString(400, QLatin1Char('9'));
  EXPECT_EQ(ReadNumber(huge), DBL_MAX);
  // The sign is kept when the value is cut to the limit.
  EXPECT_EQ(ReadNumber(QStringLiteral("-") + huge + QStringLiteral(".5")), -DBL_MAX);
  // Many leading zeros in the fraction push a number below the range: it reads as 0.
  EXPECT_EQ(ReadNumber(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + "1"), 0);
}

struct WriteCase {
  double value;
  const char* text;
};

TEST(NumberText, WritesPlainDecimalsWithFifteenDigits) {
  // Rounding to fifteen digits comes before the choice of form: 999999999999999.4 still has
  // fifteen digits and is written plainly, while 999999999999999.9 rounds up to sixteen and
  // becomes 1E+15. At the small end 0.00001 is still plain and 9.99999999999e-6 already takes an
  // exponent, padded to two digits.
  const WriteCase cases[] = {
      {2.3, "2.3"},
      {20, "20"},
      {1, "1"},
      {0.1 + 0.2, "0.3"},
      {0.04, "0.04"},
      {-0.0, "0"},
      {0, "0"},
      {-2.5, "-2.5"},
      {200, "200"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e14, "100000000000000"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.9, "1E+15"},
      {1e15, "1E+15"},
      {1.5e20, "1.5E+20"},
      {1e20, "1E+20"},
      {1e-20, "1E-20"},
      {-1e-20, "-1E-20"},
      {1e-5, "0.00001"},
      {1.25e-5, "0.0000125"},
      {9.9999999999999999e-6, "0.00001"},
      {9.99999999999e-6, "9.99999999999E-06"},
      {0.0087144, "0.0087144"},
      {1e100, "1E+100"},
      {DBL_MAX, "1.79769313486232E+308"},
      {std::numeric_limits<double>::infinity(), "1.79769313486232E+308"},
      {-std::numeric_limits<double>::infinity(), "-1.79769313486232E+308"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(NumberText(c.value).toStdString(), c.text) << c.value;
  }
}

TEST(NumberText, ReadsBackToFifteenSignificantDigits) {
  const double values[] = {2.3,    0.91,        -0.1,   13.9,      1.0 / 7.0, 6.02214076e23,
                           1e-300, 4.9e-324,    123.456, 0.065942, 3.669296667619244, -7.5e-6,
                           1e15,   99999.99999, 5e-5,   DBL_MAX};
  for (double v : values) {
    const double back = ReadNumber(NumberText(v));
    // Fifteen digits leave a relative error of at most 5e-15, largest when the leading digit is 1.
    // DBL_MAX is written slightly too large and comes back through the upper limit; for 4.9e-324
    // the tolerance underflows to 0, so the match must be exact.
    EXPECT_NEAR(back, v, std::fabs(v) * 5e-15) << v << " -> " << NumberText(v).toStdString();
    // Writing what was read gives the same text again.
    EXPECT_EQ(NumberText(back), NumberText(v));
  }
  // A value typed with at most 15 digits comes back unchanged.
  for (const char* typed : {"0.04", "0.91", "2.3", "13", "0.0712345678901", "1E-20"}) {
    const double v = ReadNumber(QString::fromLatin1(typed));
    // Exact equality can be asked for because a double carries a decimal of up to fifteen
    // significant digits there and back within its normal range.
    EXPECT_EQ(ReadNumber(NumberText(v)), v) << typed;
  }
}

TEST(SingleNumberText, WritesSevenDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"}, {2.3f, "2.3"}, {1.0f / 3.0f, "0.3333333"}, {-12.5f, "-12.5"},
      {100.0f, "100"}, {1e-7f, "1E-07"}, {123456.789f, "123456.8"}, {0.0f, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SingleNumberText(c.value).toStdString(), c.text);
}

}  // namespace
}  // namespace pricemaps::ui
