#pragma once
// The read-outs of the plots, shown while the pointer is over them. The first line tells the
// data: the value of what is drawn at the pointer's place along the plot's horizontal axis (the
// probability of the cell under the pointer, both maps at that x, the price of the last path at
// that step, ...), in the shortest digits that give back the very number the model holds, or
// "nothing drawn here" where nothing is drawn at that x. The second line, "pointer: ...", tells
// the pointer's own position in the plot's terms, with as many decimals as tell one pixel from
// the next, so it never claims more than the pointer can point at.

#include <QString>

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;
class PricePathRecord;

// A user point and the user distance of one pixel across and up (both positive).
struct PointerPoint {
  double x = 0;
  double y = 0;
  double xPerPixel = 1;
  double yPerPixel = 1;
};

// The first line where nothing is drawn at the pointer's x.
inline constexpr const char* kNothingDrawnHere = "nothing drawn here";

// A number at the decimals that one step of `perPixel` needs (none for a step of 1 or more, at
// most 10); numbers too large or too small for plain decimals show in their shortest 6 digits.
QString PointerNumber(double value, double perPixel);

// A value of the model in the shortest digits that read back to exactly that double, as the
// batch tool writes it: the read-out of a cell's probability is the `target` output's number.
QString DataNumber(double value);

// The lognormal window: "cell 98   probability P   density D at price X" (the nearest cell;
// the white curve at cell i is the density at the cell's left end, (i - 1)·priceStep),
// "pointer: cell 98   probability 0.0016".
QString TargetReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p);
// The map graphs: "x 0.432   up U   down D" (the maps that mapChoice draws) within the drawn
// x-range, "pointer: x 0.432   map value 0.512".
QString MapGraphsReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p);
// The price paths: "step 523   price P" of the last path drawn (the nearest step the record
// kept), "pointer: step 523   price 10.23".
QString PricePathReadOut(const PricePathRecord& path, const PointerPoint& p);
// The empirical density: "cell 100   count N   counted probability Q   target probability P",
// "pointer: cell 100   count 1234".
QString DensityReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p);
// The up probability: "price 10.23   probUp P   bounds A .. B" of the price's cell while the
// curves are drawn, then "   drawn V" where a hand-drawn piece passes that price,
// "pointer: price 10.23   value 0.534".
QString UpProbabilityReadOut(const ModelState& m, bool curvesDrawn, const PointerPoint& p);
// The alpha function window: "price 10.23   drawn alpha V" where a hand-drawn piece passes that
// price, "pointer: price 10.23   value 0.534".
QString AlphaFunctionReadOut(const ModelState& m, const PointerPoint& p);
// The upper coefficient plot: "column 5   c C" of the column under the pointer, and the value
// a press there would set, read back through the uneven scale, "pointer: column 5   c 0.0342"
// ("column -" where a press addresses none).
QString CCoefficientReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p);
// The lower coefficient plot: "column 5   d D", "pointer: column 5   d 0.500".
QString DCoefficientReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p);

}  // namespace pricemaps::plots
