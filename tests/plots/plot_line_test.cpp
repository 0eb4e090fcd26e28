// Lines between points in double precision reach the plot only when single precision can
// hold every coordinate.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {
namespace {

struct LineCase {
  double x1, y1, x2, y2;
  bool drawn;
  double top = 1;  // the value at the picture's top edge
};

TEST(PlotLine, LeavesOutLinesWithACoordinateSinglePrecisionCannotHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double floatMax = std::numeric_limits<float>::max();
  const LineCase cases[] = {
      {0.1, 0.2, 0.8, 0.9, true},
      {-5, 0.5, 5, 0.5, true},          // ends outside the picture: clipped, not refused
      // The largest single-precision number still serves, on a scale that reaches it.
      {0.5, floatMax, 0.5, 0, true, 4e38},
      {0.5, 3.5e38, 0.5, 0, false, 4e38},
      {1e300, 0.5, 0.5, 0.5, false},
      {0.5, 0.5, -1e300, 0.5, false},
      {nan, 0.5, 0.5, 0.5, false},
      {0.5, nan, 0.5, 0.5, false},
      {0.5, 0.5, inf, 0.5, false},
      {0.5, 0.5, 0.5, -inf, false},
  };
  for (const LineCase& c : cases) {
    Plot plot(QSize(100, 100));
    plot.SetScale(0, c.top, 1, 0);
    plot.Clear();
    PlotLine(plot, c.x1, c.y1, c.x2, c.y2, 14);
    EXPECT_EQ(plot.LineCount(), c.drawn ? 1 : 0)
        << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }
}

}  // namespace
}  // namespace pricemaps::plots
