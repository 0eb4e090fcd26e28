/*
 * Draws the visit counts and the target curve in the same units. The maximum that SetDensityRange
 * stores in the model sets both the top edge and the height of the target curve, so it must match
 * the counts before either is used.
 */
#include "plots/density_plot.h"

#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {
constexpr int kCountColour = 14;  // light yellow
}  // namespace

void SetDensityScale(const ModelState& m, Plot& plot) {
  plot.SetScale(-1, m.empiricalMax + 5, 201, -1);
}

void SetDensityRange(ModelState& m, Plot& plot) {
  m.empiricalMax = 0;
  for (int i = 1; i <= NN; ++i) {
    if (m.empiricalDensity(i) > m.empiricalMax) m.empiricalMax = m.empiricalDensity(i);
  }
  SetDensityScale(m, plot);
}

void DrawDensityPlot(const ModelState& m, Plot& plot) {
  // With empiricalMax 50 and probMax 0.02 the ratio is 2500, which lifts the largest cell
  // probability to 50.
  const double ratio = m.probMax > 0 ? m.empiricalMax / m.probMax : 0;
  for (int i = 1; i <= NN - 1; ++i) {
    PlotLine(plot, i, m.empiricalDensity(i), i + 1, m.empiricalDensity(i + 1), kCountColour);
  }
  for (int i = 1; i <= NN - 1; ++i) {
    PlotLine(plot, i, ratio * m.targetProb(i), i + 1, ratio * m.targetProb(i + 1),
             kTargetDensityColour);
  }
}

}  // namespace pricemaps::plots
