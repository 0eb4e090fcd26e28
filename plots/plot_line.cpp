/*
 * Narrows a line's four coordinates to single precision and passes them to the plot, or drops the
 * whole line when one of them does not fit.
 */
#include "plots/plot_line.h"

#include <cmath>
#include <limits>

#include "plots/plot.h"

namespace pricemaps::plots {

void PlotLine(Plot& plot, double x1, double y1, double x2, double y2, int colour) {
  if (!FitsSinglePrecision(x1) || !FitsSinglePrecision(y1) || !FitsSinglePrecision(x2) ||
      !FitsSinglePrecision(y2)) {
    // A finite coordinate beyond float's range is dropped uncounted.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
      plot.CountNonFiniteCall();
    }
    return;
  }
  plot.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
            static_cast<float>(y2), colour);
}

}  // namespace pricemaps::plots
