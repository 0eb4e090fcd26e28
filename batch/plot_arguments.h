#pragma once
// The plot command of pricemaps-batch, read before anything runs:
//
//   plot KIND [N] FILE [--size WxH|WxHin] [--dpi N] [--min-x A] [--max-x B]
//                      [--maps both|up|down] [--coefficients c|d]
//                      [--axes [--title TEXT] [--theme window|paper] [--x price|cell]
//                              [--font-size PT] [--line-width PT]]
//
// KIND is the name of one of the program's figures (target, maps, path N, density N, upprob,
// coefficients: the table of plots/figure_description.h); FILE's extension (.png, .svg or .pdf,
// in any mix of capitals) names the format. A pricemaps-batch built without the windows' plots
// knows no figure. The options are read into the request by their rules (batch/option_table.h);
// what is read here is the words, and which options go with which figure.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plots/figure_bounds.h"

namespace pricemaps::batch {

struct FigureRequest {
  std::string kind = "target";  // the name of one of the figures (plots/figure_description.h)
  std::uint64_t steps = 0;  // path, density
  bool walksFromStart = false;  // the figures that take steps walk them from the initial price
  std::string file;
  int width = 0, height = 0;  // 0: the size of the window's picture
  double minX = 0, maxX = 1;  // maps
  std::string maps = "Both";  // maps: which maps, as the map graphs window names its choice
  char coefficient = 'c';     // coefficients: the upper (c) or the lower (d) plot
  bool axes = false;          // framed by axes, ticks, titles and a legend
  std::string title;          // with axes: the figure's title, none when empty
  int chains = 1;             // density: independent chains sharing the steps
  int threads = 0;            // and their threads (0: every core)
  // With axes: the theme (plots/figure_theme.h), the x axis of the target and the density in
  // price or in cells (none: the theme's), the text and the lines in points (0: the theme's).
  std::string theme = "window";
  std::optional<bool> xInPrice;
  double textPoints = 0, linePoints = 0;
  // The resolution (--dpi; 0: none asked), and a size asked for in inches (0: none), of which
  // width and height are then the pixels at that resolution (96 dots per inch unless asked).
  double dotsPerInch = 0;
  // jumps: the price series whose law of the move is drawn beside the model's (--series FILE),
  // read as estimate reads it (--column, --skip-missing).
  std::string seriesFile;
  std::optional<std::string> seriesColumn;
  bool seriesSkipMissing = false;
  double widthInches = 0, heightInches = 0;
};

// The resolution of a size in inches without --dpi, the bounds of --dpi, --font-size and
// --line-width, and the largest side a --size may ask for: those of every figure.
using plots::kDefaultFigureDotsPerInch;
using plots::kLargestFigureSide;
using plots::kLeastDotsPerInch;
using plots::kMostDotsPerInch;
using plots::kMostLinePoints;
using plots::kMostTextPoints;

// Whether the file name's extension (the text after the last dot of its last part) is png, svg
// or pdf in any mix of capitals.
bool HasFigureExtension(std::string_view file);

// Reads the words after "plot" into `request`, which holds what the options gave (`given` names
// them); a usage error throws UsageError "plot: ...".
void ReadPlotWords(const std::vector<std::string>& words, const std::set<std::string_view>& given,
                   FigureRequest& request);

}  // namespace pricemaps::batch
