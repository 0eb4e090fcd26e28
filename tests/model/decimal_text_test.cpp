/*
 * Checks reading decimal text into a double and writing a double as its shortest text. The strict
 * reader sorts each text into one of four outcomes and hands over a value for a number alone; the
 * optional-returning parser must agree with it, and also reads the written texts back.
 */
#include "model/decimal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pricemaps {
namespace {

// What a strict read finds: a number, no number, or a number a double cannot hold, too small or
// too large, whatever the digits and the exponent that say so.
TEST(DecimalText, ReadingTellsUnderflowAndOverflowFromNoNumber) {
  // Digits and exponent count together: 0.001e312 is 1e309 and overflows, while 2e-324 is less
  // than half the smallest subnormal and would round to 0. A stray character outweighs the size,
  // so 1e400x is no number.
  const struct {
    const char* text;
    DecimalReading reading;
  } cases[] = {
      {"2.3", DecimalReading::Number},
      {"-0", DecimalReading::Number},
      {"+5e-3", DecimalReading::Number},
      {"4.9e-324", DecimalReading::Number},  // the smallest subnormal
      {"1e-310", DecimalReading::Number},
      {"0e-99999", DecimalReading::Number},  // zero is no underflow
      {"0.000e400", DecimalReading::Number},
      {"1.7976931348623157e308", DecimalReading::Number},
      {"1e-400", DecimalReading::Underflows},
      {"-1e-400", DecimalReading::Underflows},
      {"2e-324", DecimalReading::Underflows},
      {"0.0000001e-320", DecimalReading::Underflows},
      {"123e-330", DecimalReading::Underflows},
      {"1e-99999999999999999999999", DecimalReading::Underflows},
      {"1e400", DecimalReading::Overflows},
      {"-1e400", DecimalReading::Overflows},
      {"1.8e308", DecimalReading::Overflows},
      {"0.001e312", DecimalReading::Overflows},
      {"100000e304", DecimalReading::Overflows},
      {"1e99999999999999999999999", DecimalReading::Overflows},
      {"", DecimalReading::NotNumber},
      {"-", DecimalReading::NotNumber},
      {"nan", DecimalReading::NotNumber},
      {"inf", DecimalReading::NotNumber},
      {"1e400x", DecimalReading::NotNumber},
      {"0x1p3", DecimalReading::NotNumber},
      {"++1", DecimalReading::NotNumber},
      {" 1", DecimalReading::NotNumber},
  };
  for (const auto& c : cases) {
    // No text in the table reads as -7, so a value still at -7 shows that nothing was written.
    double value = -7;
    EXPECT_EQ(ReadDecimalNumber(c.text, value), c.reading) << '"' << c.text << '"';
    if (c.reading != DecimalReading::Number) {
      EXPECT_EQ(value, -7) << c.text << ": no value is set";
    }
    EXPECT_EQ(ParseDecimalNumber(c.text).has_value(), c.reading == DecimalReading::Number) << c.text;
  }
}

TEST(DecimalText, ShortestTextReadsBackExactly) {
  // The comparison is exact, and an empty result equals no number, so a text that fails to parse
  // fails here too.
  for (double v : {20.0, 0.04, -0.5, 1e-7, 0.9199999999999999, 4.9e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(ParseDecimalNumber(ShortestNumberText(v)), v) << ShortestNumberText(v);
  }
  // Reading back alone would also pass for a longer text such as 0.040000000000000001; these two
  // lines pin the short form.
  EXPECT_EQ(ShortestNumberText(20), "20");
  EXPECT_EQ(ShortestNumberText(0.04), "0.04");
}

}  // namespace
}  // namespace pricemaps
