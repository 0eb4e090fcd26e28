#pragma once
// The ticks of a figure's axes: round values by the 1-2-5 rule (steps of 1, 2 or 5 times a power
// of ten), as many as fit within a bound, and their labels with just the decimals the step needs.

#include <QString>
#include <vector>

namespace pricemaps::plots {

// Tick values from `low` to `high` (in either order) at the smallest 1-2-5 step that gives at
// most `most` of them (at least 2 asked for), each a whole multiple of the step, in increasing
// order; a value within a billionth of a step of 0 is 0. A range of one value gives that value
// alone; a range with a non-finite end gives none. Ranges across the whole of the doubles
// (-1e308 .. 1e308) and within the smallest ones (1e-300 .. 3e-300) work as any other.
std::vector<double> TickValues(double low, double high, int most);

// The step between the ticks that TickValues gives (0 for fewer than two ticks).
double TickStep(const std::vector<double>& ticks);

// The labels of ticks that TickValues gave, in one form along the axis: plain decimals with the
// decimals the step needs and no trailing zeros ("0.25" at a step of 0.05, "200" at a step of
// 50, "-0.004", never "-0"), or, where plain decimals would be long (a step below 1e-5, a tick
// from 1e16 on), a mantissa with the digits down to the step's and an exponent ("1.5e-300",
// "5e+307"). A single tick shows its value in up to 15 digits.
std::vector<QString> TickLabels(const std::vector<double>& ticks);

}  // namespace pricemaps::plots
