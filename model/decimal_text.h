#pragma once
// Numbers as text where the program and its tools exchange them exactly: the shortest decimal text
// that reads back to the same double, and a strict reader that accepts a text only when all of it
// is one finite decimal number, telling a number too large or too small for a double apart from
// text that is no number.

#include <optional>
#include <string>
#include <string_view>

namespace pricemaps {

// The shortest decimal text that reads back to exactly the same double: 20 -> "20",
// 0.04 -> "0.04", -0.5 -> "-0.5", 1e-07 -> "1e-07" (an exponent form where it is shorter).
std::string ShortestNumberText(double value);

// What a strict read of a decimal text found.
enum class DecimalReading {
  Number,      // wholly one decimal number, finite as a double
  NotNumber,   // empty, "nan", "inf", "1.5abc", hexadecimal text, ...
  Overflows,   // a decimal number whose magnitude is beyond the largest double (1e400)
  Underflows,  // a decimal number other than 0 whose magnitude is below the smallest double (1e-400)
};

// Reads a text that is wholly one decimal number (optional sign, digits with an optional "." and an
// optional exponent part); the value is set only for DecimalReading::Number.
DecimalReading ReadDecimalNumber(std::string_view text, double& value);

// The value of a text that is wholly one finite decimal number; anything else gives no value.
std::optional<double> ParseDecimalNumber(std::string_view token);

}  // namespace pricemaps
