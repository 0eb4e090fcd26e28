#include "plots/figure_description.h"

#include "maps/map_evaluation.h"
#include "maps/visit_count.h"
#include "model/input_rules.h"
#include "plots/coefficient_plots.h"
#include "plots/density_plot.h"
#include "plots/map_graphs_plot.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "plots/target_plot.h"
#include "plots/up_probability_plot.h"

namespace pricemaps::plots {

namespace {

using End = FigureOutcome::End;

FigureOutcome Target(ModelState& m, Plot& plot, const FigureOptions&, const FigureProgress&) {
  m.priceStep = m.KK / 200;
  if (DrawTargetPlot(m, plot) == TargetDensity::kNotScalable) {
    return {End::kDrawn,
            "the density has no value above 0 at the cell ends; only the cell probabilities are "
            "drawn",
            "only the cell probabilities are drawn"};
  }
  return {};
}

// Over the x-range minX .. maxX and the mapChoice the model holds; the y-range reaches s / 200
// beyond it on either side, within 0 .. 1. Some fourteen thousand lines: one painter for all.
FigureOutcome MapGraphs(ModelState& m, Plot& plot, const FigureOptions&, const FigureProgress&) {
  m.minY = MaxOf(0, m.minX - m.s / 200.0);
  m.maxY = MinOf(1, m.maxX + m.s / 200.0);
  Plot::Batch batch(plot);
  DrawMapGraphs(m, plot);
  return {};
}

// On the scale of the model's iterations; the price the path ends at becomes the model's current
// value, from which "Continue drawing" carries on. A start beyond the price range is refused:
// taken under one range, it can overflow under another.
FigureOutcome PricePath(ModelState& m, Plot& plot, const FigureOptions& options,
                        const FigureProgress& progress) {
  if (const Outcome checked = CheckInitialValue(m, options.startPrice); !checked) {
    return {End::kRefused, checked.reason, checked.shortReason};
  }
  SetPricePathScale(m, plot);
  const PricePathEnd end =
      DrawPricePath(m, plot, options.startPrice, options.steps, options.colour, progress);
  // A drawing of no step has no last price: "Continue drawing" then starts at the foot of the
  // range.
  m.currentValue = end.steps > 0 ? end.price : 0;
  return {end.steps == options.steps ? End::kDrawn : End::kStopped, {}, {}};
}

// The counts against the target law, on a scale to the largest count. The density window sets
// that range when it opens and keeps it while it stays open, so a later count that reaches above
// it shows cut; its "Draw" draws the counts alone.
FigureOutcome Density(ModelState& m, Plot& plot, const FigureOptions& options,
                      const FigureProgress& progress) {
  if (options.steps > 0) {
    m.empiricalDensity.Fill(0);
    // The count asks for a stop every 65536 steps.
    std::uint64_t asked = 0;
    const StopCheck stop = [&] { return progress && !progress(++asked * 65536); };
    if (!CountVisits(m, options.startPrice, options.steps, m.empiricalDensity, stop)) {
      return {End::kStopped, {}, {}};
    }
  }
  SetDensityRange(m, plot);
  DrawDensityPlot(m, plot);
  return {};
}

FigureOutcome UpProbability(ModelState& m, Plot& plot, const FigureOptions&, const FigureProgress&) {
  SetUpProbabilityScale(m, plot);
  DrawUpProbabilityPlot(m, plot);
  return {};
}

// The upper (c) or the lower (d) of the two plots, the other drawn aside.
FigureOutcome Coefficients(ModelState& m, Plot& plot, const FigureOptions& options,
                           const FigureProgress&) {
  Plot other(plot.LogicalSize(), plot.DevicePixelRatio());
  other.SetBackColour(plot.BackColour());
  if (options.coefficient == 'd') {
    DrawCoefficientPlots(m, other, plot);
  } else {
    DrawCoefficientPlots(m, plot, other);
  }
  return {};
}

constexpr FigureDescription kFigures[] = {
    {kTargetFigure, 593, 377, false, Target},
    {kMapGraphsFigure, 713, 521, false, MapGraphs},
    {kPricePathFigure, 929, 361, true, PricePath},
    {kDensityFigure, 641, 377, true, Density},
    {kUpProbabilityFigure, 641, 377, false, UpProbability},
    {kCoefficientsFigure, 601, 153, false, Coefficients},
};

}  // namespace

std::span<const FigureDescription> FigureDescriptions() { return kFigures; }

const FigureDescription* FigureNamed(std::string_view name) {
  for (const FigureDescription& figure : kFigures) {
    if (figure.name == name) return &figure;
  }
  return nullptr;
}

FigureOutcome DrawFigure(std::string_view name, ModelState& m, Plot& plot,
                         const FigureOptions& options, const FigureProgress& progress) {
  const FigureDescription* figure = FigureNamed(name);
  if (figure == nullptr) {
    return {End::kRefused, "there is no figure called " + std::string(name), "no such figure"};
  }
  return figure->prepareAndDraw(m, plot, options, progress);
}

}  // namespace pricemaps::plots
