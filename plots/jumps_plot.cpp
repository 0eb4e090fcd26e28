/*
 * Finds the range and the peak of both laws in one pass over the moves, sets the scale from them,
 * then draws the series' bars and, over them, the model's line and points.
 */
#include "plots/jumps_plot.h"

#include <algorithm>

#include "model/move_law.h"
#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {
constexpr int kSeriesColour = 12;  // light red
constexpr int kModelColour = 14;   // light yellow
constexpr int kAxisColour = 9;     // light blue: the line of no move
}  // namespace

void DrawJumpsPlot(const ModelState& m, const std::vector<double>& seriesLaw, Plot& plot) {
  const std::vector<double> modelLaw = ModelMoveLaw(m);
  const int half = kMaxS;
  // Starts at s held within 1..half and only grows: with s = 3 and a positive value at move -5 it
  // ends at 5.
  int widest = std::max(1, std::min(m.s, half));
  double peak = 0;
  for (int j = -half; j <= half; ++j) {
    const std::size_t at = static_cast<std::size_t>(j + half);
    // Moves past the end of a short series law count as 0.
    const double series = at < seriesLaw.size() ? seriesLaw[at] : 0.0;
    if (series > 0 || modelLaw[at] > 0) widest = std::max(widest, std::abs(j));
    peak = std::max({peak, series, modelLaw[at]});
  }
  // Two laws without a positive value would leave the scale no height.
  if (!(peak > 0)) peak = 1;
  plot.SetScale(-widest - 1, peak * 1.1, widest + 1, 0);
  PlotLine(plot, 0, 0, 0, peak * 1.1, kAxisColour);
  Plot::Batch batch(plot);
  for (int j = -widest; j <= widest; ++j) {
    const std::size_t at = static_cast<std::size_t>(j + half);
    const double series = at < seriesLaw.size() ? seriesLaw[at] : 0.0;
    // A bar a fifth of a cell wide, drawn as five lines side by side.
    for (double offset : {-0.1, -0.05, 0.0, 0.05, 0.1}) PlotLine(plot, j + offset, 0, j + offset, series, kSeriesColour);
  }
  // Stops before widest because each piece also reads the value at j + 1.
  for (int j = -widest; j < widest; ++j) {
    const std::size_t at = static_cast<std::size_t>(j + half);
    PlotLine(plot, j, modelLaw[at], j + 1, modelLaw[at + 1], kModelColour);
  }
  for (int j = -widest; j <= widest; ++j) {
    plot.Point(static_cast<float>(j), static_cast<float>(modelLaw[static_cast<std::size_t>(j + half)]), kModelColour);
  }
}

}  // namespace pricemaps::plots
