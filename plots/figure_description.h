#pragma once
// One description for each figure of the program: the name the batch tool's plot command knows
// it by, the size of the window's picture that shows it, the routine that prepares the model and
// the plot for it and draws it, and for each picture it is shown in, the window's name for it
// (the file name its save dialog proposes) with the axes and the legend that frame it. The
// windows' handlers and `pricemaps-batch plot` both call the routine and both frame it by the
// same entry, so a figure on the screen and the same figure in a file are one drawing. A new
// figure is one entry of the table (figure_description.cpp).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "model/model_state.h"
#include "model/outcome.h"
#include "plots/figure_axes.h"
#include "plots/price_path_plot.h"

namespace pricemaps::plots {

class Plot;
class PricePathRecord;

// What a figure is drawn from besides the model.
struct FigureOptions {
  // path: the random steps of the path; density: the steps to count afresh before drawing (0
  // draws the counts the model holds).
  std::uint64_t steps = 0;
  double startPrice = 0;   // path, density: the price the steps start from
  int colour = 13;         // path: its palette colour
  char coefficient = 'c';  // coefficients: the upper (c) or the lower (d) plot
  // path: where the path's prices are kept for the read-out, if anywhere.
  PricePathRecord* pathRecord = nullptr;
  // path: where its points are placed in the picture. Beside the steps only where the progress
  // never looks at the plot (the batch tool's progress line), never in a window, which repaints.
  PathPlacing pathPlacing = PathPlacing::kOnTheSteppingThread;
  // density: the independent chains that share the steps and the threads they run on (0: every
  // core); one chain is the one long run that the window counts.
  int chains = 1;
  int threads = 0;
  // jumps: a price series' law of the one-step cell move (move j at j + 50, model/move_law.h),
  // drawn beside the model's; none when empty.
  std::vector<double> seriesMoves = {};
};

// Told how many steps of a long figure are done, answers whether to go on.
using FigureProgress = std::function<bool(std::uint64_t stepsDone)>;

struct FigureOutcome {
  enum class End { kDrawn, kStopped, kRefused };
  End end = End::kDrawn;
  // Refused: why. Drawn with something left out: a success whose note says what. Nothing to
  // say otherwise.
  Outcome said;
};

// A picture a figure is shown in: the window's name for it, and what frames it with axes.
struct FigurePicture {
  std::string_view windowName;  // "lognormal" for "lognormal.png"
  char coefficient;             // the coefficients figure: the plot (c or d) the picture shows
  FigureAxes (*axes)();
  // For a theme that shows such axes in price and from 0 (FigureTheme::axesInPrice): the x axis
  // runs over the price cells, and the y axis holds a probability or a count.
  bool overCells;
  bool fromZero;
};

struct FigureDescription {
  std::string_view name;
  int width, height;  // the window's picture, in logical pixels
  bool takesSteps;    // the plot command then takes the steps before the file name
  // Prepares the model and the plot (the scale and the ranges the figure is drawn over) and
  // draws the figure, without clearing the plot first.
  FigureOutcome (*prepareAndDraw)(ModelState& m, Plot& plot, const FigureOptions& options,
                                  const FigureProgress& progress);
  // The pictures the figure is drawn in: one, or one for each of the coefficients' plots, or
  // the up probability's and the alpha function's, which the same drawing fills.
  std::span<const FigurePicture> pictures;

  // The picture the options draw: the coefficient plot they ask for, else the first.
  const FigurePicture& PictureFor(const FigureOptions& options) const;
};

// The figures' names.
inline constexpr std::string_view kTargetFigure = "target";
inline constexpr std::string_view kMapGraphsFigure = "maps";
inline constexpr std::string_view kPricePathFigure = "path";
inline constexpr std::string_view kDensityFigure = "density";
inline constexpr std::string_view kUpProbabilityFigure = "upprob";
inline constexpr std::string_view kCoefficientsFigure = "coefficients";
inline constexpr std::string_view kJumpsFigure = "jumps";

// Every figure, in the order the batch tool's help lists them.
std::span<const FigureDescription> FigureDescriptions();
// The figure of that name; none for another name.
const FigureDescription* FigureNamed(std::string_view name);

// The picture the windows name so; none for another name.
const FigurePicture* PictureNamed(std::string_view windowName);

// The axes of the picture the windows name so; plain round ticks, titled "x" and "y", and no
// legend for a name no picture has.
FigureAxes AxesOf(const QString& windowName);

// The axes of the picture as the look shows them for a model whose price range is 0 .. KK: an x
// axis over the cells in price where the look asks for it (the paper theme does unless told
// otherwise), and in a theme with axes in price a probability or a count from 0.
FigureAxes AxesOf(const FigurePicture& picture, const FigureLook& look, double KK);
FigureAxes AxesOf(const QString& windowName, const FigureLook& look, double KK);

// Draws the figure of that name (a name of the table; any other is refused and draws nothing).
FigureOutcome DrawFigure(std::string_view name, ModelState& m, Plot& plot,
                         const FigureOptions& options = {}, const FigureProgress& progress = {});

}  // namespace pricemaps::plots
