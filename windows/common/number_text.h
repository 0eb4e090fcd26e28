#pragma once
// How numbers are read from and written into text boxes.

#include <QString>

namespace pricemaps::ui {

// The number formed by the longest leading part of the text that reads as a decimal number
// (leading blanks skipped, optional sign, "." as decimal point, optional exponent); 0 when the
// text does not begin with a number. Never NaN or infinite: a number beyond the range of a double
// reads as the largest finite double of its sign.
double ReadNumber(const QString& text);

// Plain decimal text with at most 15 significant digits, trailing zeros dropped, no leading blank,
// an exponent form only for very small or very large magnitudes: 2.3 -> "2.3", 20 -> "20".
QString NumberText(double value);

// The same with at most 7 significant digits, for single-precision values (clicked coordinates).
QString SingleNumberText(float value);

}  // namespace pricemaps::ui
