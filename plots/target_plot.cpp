#include "plots/target_plot.h"

#include "model/target_distribution.h"
#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {
constexpr int kProbabilityColour = 14;  // light yellow
constexpr int kDensityColour = 15;      // bright white
}  // namespace

TargetDensity DrawTargetPlot(const ModelState& m, Plot& plot) {
  plot.SetScale(-0.005, m.probMax + 0.005, 200.005, -0.005);
  // The factor that brings the density to the scale of the cell probabilities; 0 when the
  // density is above 0 at no cell end, and then only the probabilities are drawn.
  const double r = DensityScale(m);
  const bool densityScalable = r > 0;
  for (int i = 2; i <= 200; ++i) {
    PlotLine(plot, i - 1, m.targetProb(i - 1), i, m.targetProb(i), kProbabilityColour);
    if (densityScalable) {
      PlotLine(plot, i - 1, r * LognormalDensity(m, (i - 2) * m.priceStep), i,
               r * LognormalDensity(m, (i - 1) * m.priceStep), kDensityColour);
    }
  }
  return densityScalable ? TargetDensity::kDrawn : TargetDensity::kNotScalable;
}

}  // namespace pricemaps::plots
