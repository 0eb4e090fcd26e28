#include "plots/figure_description.h"

#include <algorithm>
#include <cmath>

#include "maps/map_evaluation.h"
#include "maps/independent_chains.h"
#include "maps/visit_count.h"
#include "model/input_rules.h"
#include "model/uneven_scale.h"
#include "plots/axis_ticks.h"
#include "plots/coefficient_plots.h"
#include "plots/density_plot.h"
#include "plots/jumps_plot.h"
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
    return {End::kDrawn, Outcome::SuccessWithNote("the density has no value above 0 at the cell "
                                                  "ends; only the cell probabilities are drawn",
                                                  "only the cell probabilities are drawn")};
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
    return {End::kRefused, checked};
  }
  SetPricePathScale(m, plot);
  const PricePathEnd end =
      DrawPricePath(m, plot, options.startPrice, options.steps, options.colour, progress,
                    options.pathRecord, options.pathPlacing);
  // A drawing of no step has no last price: "Continue drawing" then starts at the foot of the
  // range.
  m.currentValue = end.steps > 0 ? end.price : 0;
  return {end.steps == options.steps ? End::kDrawn : End::kStopped, {}};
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
    if (!CountVisitsOfChains(m, options.startPrice, options.steps, options.chains, options.threads,
                             m.empiricalDensity, stop)) {
      return {End::kStopped, {}};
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

// The series' law of the move beside the model's exact one; without a series, the model's alone.
FigureOutcome Jumps(ModelState& m, Plot& plot, const FigureOptions& options, const FigureProgress&) {
  DrawJumpsPlot(m, options.seriesMoves, plot);
  if (options.seriesMoves.empty()) {
    return {End::kDrawn, Outcome::SuccessWithNote("no series given (--series FILE): the model's law of the move alone",
                                                  "the model's law alone")};
  }
  return {};
}

// The axes of each picture.

// The coefficient plots: column i is drawn at i - 0.5, between its borders at i - 1 and i; the
// ticks name whole columns.
FigureAxis ColumnAxis() {
  return {QStringLiteral("column"), [](double low, double high, int most) {
            std::vector<AxisTick> ticks;
            const double last = std::floor(high + 0.5);
            std::vector<double> columns = TickValues(1, std::max(1.0, last), most);
            // Column 1 always, and whole columns only.
            if (columns.empty() || columns.front() != 1) columns.insert(columns.begin(), 1);
            for (double c : columns) {
              if (c != std::floor(c) || c - 0.5 < low || c - 0.5 > high) continue;
              ticks.push_back({c - 0.5, QString::number(static_cast<long long>(c))});
            }
            return ticks;
          }};
}

// The upper coefficient plot's uneven scale: 0 .. 0.1 on the lower half, 0.1 .. 1 on the upper.
FigureAxis UnevenCoefficientAxis() {
  return {QStringLiteral("c (uneven scale)"), [](double low, double high, int most) {
            std::vector<AxisTick> ticks;
            // Every other value of the lower half where the side is short.
            const std::vector<double> values =
                most >= 7 ? std::vector<double>{0, 0.02, 0.04, 0.06, 0.08, 0.1, 0.4, 0.7, 1}
                          : std::vector<double>{0, 0.05, 0.1, 0.5, 1};
            for (const double value : values) {
              const double at = UnevenScale(value);
              if (at < low || at > high) continue;
              ticks.push_back({at, QString::number(value, 'g', 3)});
            }
            return ticks;
          }};
}

FigureAxes TargetAxes() {
  return {RoundAxis(QStringLiteral("price cell (cell i ends at price i KK / 200)")),
          RoundAxis(QStringLiteral("probability")),
          {{14, QStringLiteral("cell probability"), kPaperFirst},
           {15, QStringLiteral("lognormal density at the cell's left end, scaled to the same peak"),
            kPaperSecond}},
          {},
          {}};
}

FigureAxes MapGraphsAxes() {
  return {RoundAxis(QStringLiteral("x")),
          RoundAxis(QStringLiteral("map value")),
          {{14, QStringLiteral("up map"), kPaperFirst},
           {15, QStringLiteral("down map"), kPaperSecond},
           {12, QStringLiteral("diagonal"), kPaperThird},
           {9, QStringLiteral("cell boundaries"), kPaperReference}},
          {},
          {}};
}

FigureAxes PricePathAxes() {
  // Each path takes a colour of its own; the legend names those the drawing holds. On paper
  // the styles go round from the first path's colour (13) and the continued one's (12) down.
  const LineStyle paper[] = {kPaperFirst, kPaperSecond, kPaperThird, kPaperFourth};
  std::vector<LegendEntry> paths;
  for (int colour = 1; colour <= 15; ++colour) {
    paths.push_back({colour,
                     colour == 12 ? QStringLiteral("price path (continued, or all in one colour)")
                                  : QStringLiteral("price path"),
                     paper[((13 - colour) % 4 + 4) % 4]});
  }
  return {RoundAxis(QStringLiteral("step")), RoundAxis(QStringLiteral("price")), paths, {}, {}};
}

FigureAxes DensityAxes() {
  return {RoundAxis(QStringLiteral("price cell")),
          RoundAxis(QStringLiteral("count")),
          {{14, QStringLiteral("visits counted"), kPaperFirst},
           {9, QStringLiteral("target probability, scaled to the counts' peak"), kPaperSecond}},
          {},
          {}};
}

FigureAxes UpProbabilityAxes() {
  return {RoundAxis(QStringLiteral("price")),
          RoundAxis(QStringLiteral("probability")),
          {{14, QStringLiteral("probUp"), kPaperFirst},
           {12, QStringLiteral("smallest and largest admissible up probability"), kPaperSecond},
           {11, QStringLiteral("drawn nodes"), kPaperThird},
           {9, QStringLiteral("price range and the levels 0, 0.5, 1"), kPaperReference}},
          {},
          {}};
}

FigureAxes AlphaFunctionAxes() {
  return {RoundAxis(QStringLiteral("price")), RoundAxis(QStringLiteral("alpha")),
          {{11, QStringLiteral("drawn alpha function"), kPaperFirst},
           {9, QStringLiteral("price range and the levels 0, 0.5, 1"), kPaperReference}},
          {},
          {}};
}

FigureAxes CCoefficientAxes() {
  return {ColumnAxis(), UnevenCoefficientAxis(),
          {{14, QStringLiteral("c of the column"), kPaperFirst},
           {13, QStringLiteral("c = 0.1"), kPaperSecond},
           {12, QStringLiteral("c = 0.2 .. 1 and the column borders"), kPaperReference}},
          {},
          {}};
}

FigureAxes DCoefficientAxes() {
  return {ColumnAxis(), RoundAxis(QStringLiteral("d")),
          {{14, QStringLiteral("d of the column"), kPaperFirst},
           {13, QStringLiteral("d = 0.5"), kPaperSecond},
           {12, QStringLiteral("tenths and the column borders"), kPaperReference}},
          {},
          {}};
}

FigureAxes JumpsAxes() {
  return {RoundAxis(QStringLiteral("cell move in one step")),
          RoundAxis(QStringLiteral("probability")),
          {{12, QStringLiteral("the series' moves, counted"), kPaperSecond},
           {14, QStringLiteral("the model's moves in its target law, exact"), kPaperFirst},
           {9, QStringLiteral("no move"), kPaperReference}},
          {},
          {}};
}

// The pictures of each figure: name, coefficient plot, axes, over the cells, from 0.
constexpr FigurePicture kTargetPictures[] = {{"lognormal", 0, TargetAxes, true, true}};
constexpr FigurePicture kMapGraphsPictures[] = {{"map_graphs", 0, MapGraphsAxes, false, false}};
constexpr FigurePicture kPricePathPictures[] = {{"price_paths", 0, PricePathAxes, false, false}};
constexpr FigurePicture kDensityPictures[] = {{"empirical_density", 0, DensityAxes, true, true}};
constexpr FigurePicture kUpProbabilityPictures[] = {
    {"up_probability", 0, UpProbabilityAxes, false, true},
    {"alpha_function", 0, AlphaFunctionAxes, false, true}};
constexpr FigurePicture kCoefficientsPictures[] = {
    {"c_coefficients", 'c', CCoefficientAxes, false, false},
    {"d_coefficients", 'd', DCoefficientAxes, false, false}};
constexpr FigurePicture kJumpsPictures[] = {{"jumps", 0, JumpsAxes, false, true}};

constexpr FigureDescription kFigures[] = {
    {kTargetFigure, 593, 377, false, Target, kTargetPictures},
    {kMapGraphsFigure, 713, 521, false, MapGraphs, kMapGraphsPictures},
    {kPricePathFigure, 929, 361, true, PricePath, kPricePathPictures},
    {kDensityFigure, 641, 377, true, Density, kDensityPictures},
    {kUpProbabilityFigure, 641, 377, false, UpProbability, kUpProbabilityPictures},
    {kCoefficientsFigure, 601, 153, false, Coefficients, kCoefficientsPictures},
    {kJumpsFigure, 593, 377, false, Jumps, kJumpsPictures},
};

}  // namespace

std::span<const FigureDescription> FigureDescriptions() { return kFigures; }

const FigureDescription* FigureNamed(std::string_view name) {
  for (const FigureDescription& figure : kFigures) {
    if (figure.name == name) return &figure;
  }
  return nullptr;
}

const FigurePicture& FigureDescription::PictureFor(const FigureOptions& options) const {
  for (const FigurePicture& picture : pictures) {
    if (picture.coefficient == options.coefficient) return picture;
  }
  return pictures.front();
}

const FigurePicture* PictureNamed(std::string_view windowName) {
  for (const FigureDescription& figure : kFigures) {
    for (const FigurePicture& picture : figure.pictures) {
      if (picture.windowName == windowName) return &picture;
    }
  }
  return nullptr;
}

FigureAxes AxesOf(const QString& windowName) {
  const FigurePicture* picture = PictureNamed(windowName.toStdString());
  if (picture == nullptr) return {RoundAxis(QStringLiteral("x")), RoundAxis(QStringLiteral("y")), {}, {}, {}};
  return picture->axes();
}

FigureAxes AxesOf(const FigurePicture& picture, const FigureLook& look, double KK) {
  FigureAxes axes = picture.axes();
  if (picture.overCells && look.xInPrice.value_or(look.theme->axesInPrice)) axes.x = PriceOfCellsAxis(KK);
  if (picture.fromZero && look.theme->axesInPrice) axes.yFrom = 0;
  return axes;
}

FigureAxes AxesOf(const QString& windowName, const FigureLook& look, double KK) {
  const FigurePicture* picture = PictureNamed(windowName.toStdString());
  return picture == nullptr ? AxesOf(windowName) : AxesOf(*picture, look, KK);
}

FigureOutcome DrawFigure(std::string_view name, ModelState& m, Plot& plot,
                         const FigureOptions& options, const FigureProgress& progress) {
  const FigureDescription* figure = FigureNamed(name);
  if (figure == nullptr) {
    return {End::kRefused,
            Outcome::Failure("there is no figure called " + std::string(name), "no such figure")};
  }
  return figure->prepareAndDraw(m, plot, options, progress);
}

}  // namespace pricemaps::plots
