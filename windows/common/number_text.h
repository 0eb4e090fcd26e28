#pragma once
// How numbers are read from and written into text boxes.

#include <QString>

namespace pricemaps::ui {

// The number formed by the longest leading part of the text that reads as a decimal number
// (leading blanks skipped, optional sign, "." or "," as decimal mark in any locale, optional
// exponent that counts only when digits follow it: "1e" reads 1, "2.5e-3x" reads 0.0025, "2,5"
// reads 2.5, "1.2,3" reads 1.2: one mark a number); 0 when the text does not
// begin with a number ("abc", "", ".", "-", "inf", "nan"). Never NaN or infinite: a number beyond
// the range of a double reads as the largest finite double of its sign, one too small for a
// double reads as 0.
double ReadNumber(const QString& text);

// Plain decimal text with a point as decimal mark in any locale, at most 15 significant digits,
// trailing zeros dropped, no leading blank:
// 2.3 -> "2.3", 20 -> "20", 0.1 + 0.2 -> "0.3", -0 -> "0". Magnitudes from 1E-05 up to below 1E+15
// (after rounding to 15 digits) are written plainly; smaller and larger ones as mantissa, "E",
// sign and at least two exponent digits: "1E-20", "1.5E+20". ReadNumber gives the value back to
// 15 significant digits. A NaN is written "0" and an infinity as the largest finite double, so a
// box never shows a text that reads as something else than what it claims.
QString NumberText(double value);

// The same with at most 7 significant digits, for single-precision values (clicked coordinates).
QString SingleNumberText(float value);

}  // namespace pricemaps::ui
