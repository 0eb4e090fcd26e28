#include "model/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace pricemaps {

std::string ShortestNumberText(double value) {
  // Without a precision, to_chars gives the shortest text that round-trips, choosing between the
  // plain and the exponent form by length.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// For a well-formed decimal magnitude (digits, an optional "." and digits, an optional exponent)
// that a double cannot hold: whether it lies below 1, so it is too small rather than too large.
// The power of ten of its first non-zero digit decides; the exponent is read saturated, as the
// text may carry any number of digits there.
bool MagnitudeBelowOne(std::string_view magnitude) {
  std::size_t k = 0;
  std::int64_t power = 0;
  bool seenNonZero = false;
  std::int64_t integerDigits = 0;
  for (; k < magnitude.size() && IsDigit(magnitude[k]); ++k) {
    if (magnitude[k] != '0') seenNonZero = true;
    if (seenNonZero) ++integerDigits;
  }
  if (seenNonZero) {
    power = integerDigits - 1;
  } else {
    if (k < magnitude.size() && magnitude[k] == '.') ++k;
    std::int64_t zeros = 0;
    while (k < magnitude.size() && magnitude[k] == '0') ++zeros, ++k;
    power = -(zeros + 1);
  }
  while (k < magnitude.size() && magnitude[k] != 'e' && magnitude[k] != 'E') ++k;
  std::int64_t exponent = 0;
  if (k < magnitude.size()) {
    ++k;
    bool negative = false;
    if (k < magnitude.size() && (magnitude[k] == '+' || magnitude[k] == '-')) negative = magnitude[k++] == '-';
    constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
    for (; k < magnitude.size() && IsDigit(magnitude[k]); ++k) {
      exponent = std::min(kSaturated, exponent * 10 + (magnitude[k] - '0'));
    }
    if (negative) exponent = -exponent;
  }
  return power + exponent < 0;
}

}  // namespace

DecimalReading ReadDecimalNumber(std::string_view text, double& value) {
  // from_chars takes no "+" of its own; a "-" it takes itself.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return DecimalReading::NotNumber;
  }
  if (text.empty()) return DecimalReading::NotNumber;
  // Only digits or a decimal point may start the magnitude, which keeps out "inf", "nan" and
  // their spellings.
  const std::size_t first = text.front() == '-' ? 1 : 0;
  if (first >= text.size()) return DecimalReading::NotNumber;
  const char lead = text[first];
  if (!(lead == '.' || IsDigit(lead))) return DecimalReading::NotNumber;

  double read = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, read, std::chars_format::general);
  if (result.ptr != end) return DecimalReading::NotNumber;
  if (result.ec == std::errc::result_out_of_range) {
    return MagnitudeBelowOne(text.substr(first)) ? DecimalReading::Underflows : DecimalReading::Overflows;
  }
  if (result.ec != std::errc() || !std::isfinite(read)) return DecimalReading::NotNumber;
  value = read;
  return DecimalReading::Number;
}

std::optional<double> ParseDecimalNumber(std::string_view token) {
  double value = 0;
  if (ReadDecimalNumber(token, value) != DecimalReading::Number) return std::nullopt;
  return value;
}

}  // namespace pricemaps
