#include "runfile/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pricemaps {

std::string ShortestNumberText(double value) {
  // Without a precision, to_chars gives the shortest text that round-trips, choosing between the
  // plain and the exponent form by length.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string NumberItem(double value) {
  if (value < 0) return "-" + ShortestNumberText(-value) + " ";
  // A negative zero is written as 0: it reads back equal, and a "-" in front of a zero would
  // puzzle a reader of the file.
  return " " + ShortestNumberText(value == 0 ? 0.0 : value) + " ";
}

std::optional<double> ParseDecimalNumber(std::string_view token) {
  // from_chars takes no "+" of its own; a "-" it takes itself.
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) return std::nullopt;
  }
  if (token.empty()) return std::nullopt;
  // Only digits or a decimal point may start the magnitude, which keeps out "inf", "nan" and
  // their spellings.
  const std::size_t first = token.front() == '-' ? 1 : 0;
  if (first >= token.size()) return std::nullopt;
  const char lead = token[first];
  if (!(lead == '.' || (lead >= '0' && lead <= '9'))) return std::nullopt;

  double value = 0;
  const char* end = token.data() + token.size();
  const auto result = std::from_chars(token.data(), end, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace pricemaps
