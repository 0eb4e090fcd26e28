#pragma once
// A figure as a user asks for it, by its kind and the options of `pricemaps-batch plot` (the
// Python module's Model.figure takes the same ones): drawn on a plot of the asked size
// from the model, then written as PNG, SVG or PDF, plain or framed by axes. The batch tool and
// the Python module both go this way, so the same request on the same model and random sequence
// gives the same file, byte for byte.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "model/outcome.h"
#include "plots/figure_bounds.h"
#include "plots/figure_description.h"
#include "plots/file_name.h"
#include "plots/plot.h"

namespace pricemaps::plots {

struct AskedFigure {
  std::string kind = "target";  // the name of one of the figures (FigureDescriptions())
  std::uint64_t steps = 0;      // path, density
  double startPrice = 0;        // path, density: the price the steps start from
  int width = 0, height = 0;    // 0: the size of the window's picture
  double minX = 0, maxX = 1;    // maps: the x-range
  std::string maps = "Both";    // maps: which maps, as the map graphs window names its choice
  char coefficient = 'c';       // coefficients: the upper (c) or the lower (d) plot
  int chains = 1;               // density: independent chains sharing the steps
  int threads = 0;              // and their threads (0: every core)
  bool axes = false;            // framed by axes, ticks, titles and a legend
  std::string title;            // with axes: the figure's title, none when empty
  // With axes: the theme's name (plots/figure_theme.h), the x axis of the target and the density
  // in price or in cells (none: the theme's), the text and the lines in points (0: the theme's).
  std::string theme = "window";
  std::optional<bool> xInPrice;
  double textPoints = 0, linePoints = 0;
  // The file's resolution (0: none; plots/paint_to_file.h).
  double dotsPerInch = 0;
  // jumps: the series' law of the one-step cell move, drawn beside the model's (none: the model's
  // alone).
  std::vector<double> seriesMoves = {};
};

struct DrawnFigure {
  AskedFigure asked;
  const FigureDescription* description = nullptr;  // none when no figure has the asked kind
  FigureOptions options;
  std::unique_ptr<Plot> plot;
  double KK = 0;  // the model's price range, which axes in price run over
  // Drawn, stopped (the progress asked to stop) or refused; a drawing may carry a note.
  FigureOutcome outcome;

  bool Drawn() const { return outcome.end == FigureOutcome::End::kDrawn; }
};

// Draws the figure on a plot of its own. The model is prepared as the figure's window prepares
// it (the path's iterations, the maps' range and choice), and its random sequence moves on by
// the steps drawn. A kind that no figure has, or a side beyond kLargestFigureSide, is refused.
DrawnFigure DrawAskedFigure(ModelState& m, const AskedFigure& asked, const FigureProgress& progress = {});

// Writes a drawn figure to the file, in the format its extension names, at the resolution asked,
// framed by axes in the theme asked when it was asked so; a theme no figure has is the window's.
// An earlier file stays as it was when this fails.
Outcome WriteDrawnFigure(const DrawnFigure& drawn, const FileName& file);

}  // namespace pricemaps::plots
