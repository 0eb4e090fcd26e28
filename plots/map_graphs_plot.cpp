#include "plots/map_graphs_plot.h"

#include <cmath>

#include "maps/map_evaluation.h"
#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {

constexpr int kMapGridColour = 9;       // light blue
constexpr int kUpColour = 14;        // light yellow
constexpr int kDownColour = 15;      // bright white
constexpr int kDiagonalColour = 12;  // light red
// The margin around the plotted ranges, in the units of the unit interval.
constexpr double kMargin = 0.005;

// The left end of piece i (1..kMapPieces + 1) across minX .. maxX. Two enormous ends of opposite
// sign have a span beyond the doubles; the point is then weighed from both ends, which stays
// finite where a step of infinite width would give no number at all.
double PieceStart(const ModelState& m, int i) {
  const double step = (m.maxX - m.minX) / kMapPieces;
  if (std::isfinite(step)) return m.minX + step * (i - 1);
  const double t = static_cast<double>(i - 1) / kMapPieces;
  return m.minX * (1 - t) + m.maxX * t;
}

}  // namespace

void SetMapGraphsScale(const ModelState& m, Plot& plot, double minY, double maxY) {
  plot.SetScale(m.minX - kMargin, maxY + kMargin, m.maxX + kMargin, minY - kMargin);
}

DrawnRange DrawnMapRange(const Plot& plot) {
  return {plot.ScaleLeft() + kMargin, plot.ScaleRight() - kMargin};
}

void DrawMapGraphs(const ModelState& m, Plot& plot) {
  SetMapGraphsScale(m, plot, m.minY, m.maxY);

  // The grid of cell boundaries. The lower bounds have no margin, the upper ones the plot's.
  for (int i = 0; i <= NN; ++i) {
    const double x = m.h * i;
    if (m.minX <= x && x <= m.maxX + kMargin) {
      PlotLine(plot, x, 0, x, 1, kMapGridColour);
    }
  }
  for (int i = 0; i <= NN; ++i) {
    const double y = m.h * i;
    if (m.minY <= y && y <= m.maxY + kMargin) {
      PlotLine(plot, 0, y, 1, y, kMapGridColour);
    }
  }

  // The maps piece by piece, the diagonal last within each piece so that it lies over them.
  // Left of 0 the maps leave every point in place, so there they coincide with the diagonal.
  const bool up = m.mapChoice == kBothMaps || m.mapChoice == kUpMapOnly;
  const bool down = m.mapChoice == kBothMaps || m.mapChoice == kDownMapOnly;
  if (!up && !down) return;
  for (int i = 1; i <= kMapPieces; ++i) {
    const double x0 = PieceStart(m, i);
    const double x1 = PieceStart(m, i + 1);
    if (up) PlotLine(plot, x0, UpMap(m, x0), x1, UpMap(m, x1), kUpColour);
    if (down) PlotLine(plot, x0, DownMap(m, x0), x1, DownMap(m, x1), kDownColour);
    PlotLine(plot, x0, x0, x1, x1, kDiagonalColour);
  }
}

}  // namespace pricemaps::plots
