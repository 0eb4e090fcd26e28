#include "plots/up_probability_plot.h"

#include <cmath>
#include <limits>

#include "model/price_lookups.h"
#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {
constexpr int kFrameColour = 9;        // light blue
constexpr int kProbUpColour = 14;      // light yellow
constexpr int kBoundColour = 12;       // light red
// The price a fraction t of the way along 0 .. KK. The last piece reaches a little beyond KK,
// which for a KK near the largest double is beyond the doubles: it is then held at the largest
// one (a picture cannot show such prices anyway; the line is left out as any line is whose ends
// single precision cannot hold).
double PriceAlong(const ModelState& m, double t) {
  const double price = t * m.KK;
  return std::isfinite(price) ? price : std::copysign(std::numeric_limits<double>::max(), price);
}

}  // namespace

void SetUpProbabilityScale(const ModelState& m, Plot& plot) {
  plot.SetScale(-0.01, 1.005, m.KK + 0.1, -0.005);
}

DrawnRange UpProbabilityRange(const ModelState& m) {
  const double step = 1.0 / kUpProbabilityPieces;
  return {PriceAlong(m, step), PriceAlong(m, step * (kUpProbabilityPieces + 1))};
}

void DrawPlotFrame(const ModelState& m, Plot& plot) {
  PlotLine(plot, m.KK, 0, m.KK, 1, kFrameColour);
  PlotLine(plot, 0, 0, 0, 1, kFrameColour);
  PlotLine(plot, 0, 0, m.KK, 0, kFrameColour);
  PlotLine(plot, 0, 0.5, m.KK, 0.5, kFrameColour);
  PlotLine(plot, 0, 1, m.KK, 1, kFrameColour);
}

void DrawUpProbabilityPlot(const ModelState& m, Plot& plot) {
  plot.Clear();
  DrawPlotFrame(m, plot);
  const double step = 1.0 / kUpProbabilityPieces;
  for (int i = 1; i <= kUpProbabilityPieces; ++i) {
    const double p0 = PriceAlong(m, step * i);
    const double p1 = PriceAlong(m, step * (i + 1));
    PlotLine(plot, p0, ProbUpAtPrice(m, p0), p1, ProbUpAtPrice(m, p1), kProbUpColour);
    PlotLine(plot, p0, MinProbUpAtPrice(m, p0), p1, MinProbUpAtPrice(m, p1), kBoundColour);
    PlotLine(plot, p0, MaxProbUpAtPrice(m, p0), p1, MaxProbUpAtPrice(m, p1), kBoundColour);
  }
}

}  // namespace pricemaps::plots
