#pragma once
// Numbers as the run data file and the batch tool write and read them: the shortest decimal text
// that reads back to the same double, and a strict reader that accepts a token only when all of it
// is one finite decimal number.

#include <optional>
#include <string>
#include <string_view>

namespace pricemaps {

// The shortest decimal text that reads back to exactly the same double: 20 -> "20",
// 0.04 -> "0.04", -0.5 -> "-0.5", 1e-07 -> "1e-07" (an exponent form where it is shorter).
std::string ShortestNumberText(double value);

// A number item of the run data file: a blank (or "-" for a negative number), the digits of the
// magnitude, and one trailing blank: 20 -> " 20 ", -0.5 -> "-0.5 ", 100000 -> " 100000 ". The
// digits are the shortest that read back to the same double, in plain decimal text; only a
// magnitude below 1e-5 or from 1e15 on is written in the exponent form (" 1e-07 ").
std::string NumberItem(double value);

// The value of a token that is wholly one finite decimal number (optional sign, digits with an
// optional "." and an optional exponent part). Anything else gives no value: an empty token, "nan",
// "inf", "1.5abc", hexadecimal text, or a number beyond the range of a double.
std::optional<double> ParseDecimalNumber(std::string_view token);

}  // namespace pricemaps
