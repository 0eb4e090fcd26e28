#include "plots/asked_figure.h"

#include <string>

#include "plots/figure_file.h"
#include "plots/figure_theme.h"
#include "plots/framed_figure.h"
#include "plots/palette.h"
#include "plots/plot.h"

namespace pricemaps::plots {
namespace {

// The colour of the price modelling window's first path.
constexpr int kFirstPathColour = 13;

}  // namespace

DrawnFigure DrawAskedFigure(ModelState& m, const AskedFigure& asked, const FigureProgress& progress) {
  DrawnFigure drawn;
  drawn.asked = asked;
  drawn.description = FigureNamed(asked.kind);
  if (drawn.description == nullptr) {
    drawn.outcome = {FigureOutcome::End::kRefused,
                     Outcome::Failure("there is no figure called " + asked.kind, "no such figure")};
    return drawn;
  }
  if (asked.width < 0 || asked.height < 0 || asked.width > kLargestFigureSide || asked.height > kLargestFigureSide ||
      (asked.width > 0) != (asked.height > 0)) {
    drawn.outcome = {FigureOutcome::End::kRefused,
                     Outcome::Failure("the size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestFigureSide),
                                      "the size is too large")};
    return drawn;
  }
  const FigureDescription& figure = *drawn.description;
  const QSize size = asked.width > 0 ? QSize(asked.width, asked.height) : QSize(figure.width, figure.height);
  drawn.plot = std::make_unique<Plot>(size);
  drawn.plot->SetBackColour(kPlotBackground);
  // What the window takes from its controls is taken from the request: the path's points are
  // its steps and its start, the maps' range and choice those of the options.
  if (figure.name == kPricePathFigure) m.iterations = static_cast<double>(asked.steps) + 1;
  if (figure.name == kMapGraphsFigure) {
    m.minX = asked.minX;
    m.maxX = asked.maxX;
    m.mapChoice = asked.maps;
  }
  drawn.options = FigureOptions{.steps = asked.steps,
                                .startPrice = asked.startPrice,
                                .colour = kFirstPathColour,
                                .coefficient = asked.coefficient,
                                // Whoever asks follows the count of steps alone, never the plot.
                                .pathPlacing = PathPlacing::kBesideTheSteps,
                                .chains = asked.chains,
                                .threads = asked.threads,
                                .seriesMoves = asked.seriesMoves};
  drawn.KK = m.KK;
  drawn.outcome = figure.prepareAndDraw(m, *drawn.plot, drawn.options, progress);
  return drawn;
}

Outcome WriteDrawnFigure(const DrawnFigure& drawn, const FileName& file) {
  if (drawn.description == nullptr || drawn.plot == nullptr || !drawn.Drawn()) {
    return Outcome::Failure("Cannot write " + file.bytes + ": the figure was not drawn");
  }
  const AskedFigure& asked = drawn.asked;
  if (asked.axes) {
    const FigureTheme* theme = ThemeNamed(asked.theme);
    const FigureLook look{.theme = theme != nullptr ? theme : &kWindowTheme,
                          .xInPrice = asked.xInPrice,
                          .dotsPerInch = asked.dotsPerInch,
                          .textPoints = asked.textPoints,
                          .linePoints = asked.linePoints};
    // The price range is the model's, which the figure was drawn from.
    FigureAxes axes = AxesOf(drawn.description->PictureFor(drawn.options), look, drawn.KK);
    axes.title = QString::fromStdString(asked.title);
    return WriteFramedFigure(*drawn.plot, axes, file, QSize(), look);
  }
  return WriteFigure(*drawn.plot, file, 1, asked.dotsPerInch);
}

}  // namespace pricemaps::plots
