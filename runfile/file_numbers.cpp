#include "runfile/file_numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pricemaps {

namespace {

// The digits of a magnitude for a reader of the run data file: plain decimal text for every
// ordinary magnitude (100000, not 1e+05; 0.0001, not 1e-04), the exponent form only below 1e-5 and
// from 1e15 on. Either way the shortest digits that read back to the same double.
std::string MagnitudeText(double magnitude) {
  if (magnitude != 0 && (magnitude < 1e-5 || magnitude >= 1e15)) return ShortestNumberText(magnitude);
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string NumberItem(double value) {
  // A negative zero is written as 0: it reads back equal, and a "-" in front of a zero would
  // puzzle a reader of the file. The item is built by appending, which also keeps a false alarm
  // of g++ 12 about overlapping copies (in "-" + text) out of the release build.
  const bool negative = value < 0;
  std::string item(1, negative ? '-' : ' ');
  item += MagnitudeText(negative ? -value : (value == 0 ? 0.0 : value));
  item += ' ';
  return item;
}

}  // namespace pricemaps
