#include "windows/common/number_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace pricemaps::ui {

namespace {

bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

// A point or a comma: a box reads either as the decimal mark, whatever the locale. The boxes
// show their numbers with a point and take no digit grouping, so a comma in a number can only
// be the decimal mark of a user whose locale writes "2,5"; read as anything else (or cut off
// there) it would give a different number than the one typed.
bool IsDecimalMark(QChar ch) { return ch == QLatin1Char('.') || ch == QLatin1Char(','); }

bool IsBlank(QChar ch) {
  return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
         ch == QLatin1Char('\n');
}

// The decimal exponent of the leading significant digit of a mantissa written as integer digits
// and fraction digits, shifted by an exponent; used only to tell overflow from underflow.
long long LeadingExponent(const std::string& intDigits, const std::string& fracDigits,
                          long long exponent) {
  const auto firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string::npos) {
    return static_cast<long long>(intDigits.size() - firstInt) - 1 + exponent;
  }
  const auto firstFrac = fracDigits.find_first_not_of('0');
  return -static_cast<long long>(firstFrac) - 1 + exponent;
}

// Writes value with `digits` significant digits by the rule of NumberText.
QString FormatNumber(double value, int digits) {
  if (std::isnan(value)) return QStringLiteral("0");
  if (std::isinf(value)) value = value > 0 ? DBL_MAX : -DBL_MAX;
  if (value == 0) return QStringLiteral("0");  // also -0

  // d.ddd...e±x, rounded to `digits` significant digits; the exponent is that of the rounded value.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::scientific, digits - 1);
  const std::string text(buffer.data(), result.ptr);
  const auto ePos = text.find('e');
  std::string mantissa = text.substr(0, ePos);
  const int exponent = std::stoi(text.substr(ePos + 1));
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  // Significant digits without trailing zeros (at least one digit remains: the value is not 0).
  mantissa.erase(mantissa.find_last_not_of('0') + 1);

  std::string out = value < 0 ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    const int count = static_cast<int>(mantissa.size());
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else if (exponent + 1 >= count) {
      out += mantissa;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += mantissa.substr(0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out += mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out += mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
      out += '.';
      out += mantissa.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace

double ReadNumber(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && IsBlank(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  std::string intDigits, fracDigits;
  while (i < n && IsDigit(text[i])) intDigits += static_cast<char>(text[i++].unicode());
  if (i < n && IsDecimalMark(text[i])) {
    ++i;
    while (i < n && IsDigit(text[i])) fracDigits += static_cast<char>(text[i++].unicode());
  }
  if (intDigits.empty() && fracDigits.empty()) return 0;

  // The exponent counts only when at least one digit follows "e", "e+" or "e-".
  std::string exponentText;
  long long exponent = 0;
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
      expNegative = text[j] == QLatin1Char('-');
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      std::string digits;
      while (j < n && IsDigit(text[j])) digits += static_cast<char>(text[j++].unicode());
      exponentText = std::string(expNegative ? "e-" : "e") + digits;
      for (char ch : digits) {  // saturating: only its size matters beyond a few digits
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (ch - '0');
      }
      if (expNegative) exponent = -exponent;
    }
  }

  const std::string number =
      (intDigits.empty() ? "0" : intDigits) + "." + fracDigits + exponentText;
  double value = 0;
  const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  if (error == std::errc::result_out_of_range) {
    value = LeadingExponent(intDigits, fracDigits, exponent) >= 0 ? DBL_MAX : 0.0;
  } else if (error != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

QString NumberText(double value) { return FormatNumber(value, 15); }

QString SingleNumberText(float value) { return FormatNumber(static_cast<double>(value), 7); }

}  // namespace pricemaps::ui
