#pragma once
// The read-outs of the plots: the user point under the mouse told in the plot's own terms, for
// example "x 0.4325   map value 0.5117" in the map graphs. Each number shows as many decimals as
// tell one pixel from the next, so a read-out never claims more than the pointer can point at.

#include <QString>

#include "model/model_state.h"

namespace pricemaps::plots {

// A user point and the user distance of one pixel across and up (both positive).
struct PointerPoint {
  double x = 0;
  double y = 0;
  double xPerPixel = 1;
  double yPerPixel = 1;
};

// A number at the decimals that one step of `perPixel` needs (none for a step of 1 or more, at
// most 10); numbers too large or too small for plain decimals show in their shortest 6 digits.
QString PointerNumber(double value, double perPixel);

// The lognormal window's target law: "cell 57   probability 0.0123" (the nearest cell number).
QString TargetReadOut(const PointerPoint& p);
// The map graphs: "x 0.432   map value 0.512".
QString MapGraphsReadOut(const PointerPoint& p);
// The price paths: "step 523   price 10.23" (the nearest step).
QString PricePathReadOut(const PointerPoint& p);
// The empirical density: "cell 100   count 1234" (the nearest cell and count).
QString DensityReadOut(const PointerPoint& p);
// The up probability and the alpha function: "price 10.23   value 0.534".
QString UpProbabilityReadOut(const PointerPoint& p);
// The upper coefficient plot: the column a press there would address and the value of c read
// back through the uneven scale, "column 5   c 0.0342" ("column -" where a press addresses none).
QString CCoefficientReadOut(const ModelState& m, const PointerPoint& p);
// The lower coefficient plot: "column 5   d 0.500".
QString DCoefficientReadOut(const ModelState& m, const PointerPoint& p);

}  // namespace pricemaps::plots
