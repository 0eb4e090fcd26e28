#pragma once
// What frames a figure saved with axes: its axes in the plot's own terms, their titles and
// ticks, and the legend that names each colour's meaning. Each figure's own are an entry of the
// figure table (plots/figure_description.h).

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "plots/figure_theme.h"

namespace pricemaps::plots {

// A tick at user coordinate `at` of the plot's scale, labelled `label`.
struct AxisTick {
  double at = 0;
  QString label;
};

// An axis: its title, and its ticks over the user range `low` .. `high` of the plot's scale, at
// most `most` of them (round values by the 1-2-5 rule unless the figure's axis has a scale of
// its own).
struct FigureAxis {
  QString title;
  std::function<std::vector<AxisTick>(double low, double high, int most)> ticks;
};

// The most ticks along the bottom and up the side: the labels of a price or a probability are
// some digits wide.
inline constexpr int kMostTicksAcross = 8;
inline constexpr int kMostTicksUp = 7;

// One colour of the drawing, what it shows, and how the paper theme draws it.
struct LegendEntry {
  int colour = 0;  // palette colour
  QString meaning;
  LineStyle paper;
};

struct FigureAxes {
  FigureAxis x, y;
  std::vector<LegendEntry> legend;
  QString title;  // above the figure; none when empty
  // Where the y axis starts when it starts above the foot of the plot's scale: the drawing
  // below is left out (a probability shown from 0, not from the margin below it).
  std::optional<double> yFrom;
};

// The ticks of the 1-2-5 rule, at most `most`, labelled by TickLabels.
std::vector<AxisTick> RoundTicks(double low, double high, int most);

// An axis titled `title` with the ticks of the 1-2-5 rule.
FigureAxis RoundAxis(const QString& title);

// An axis over the price cells (x = i at the end of cell i) that shows price: round prices,
// each at its place x = price · 200 / KK.
FigureAxis PriceOfCellsAxis(double KK);

}  // namespace pricemaps::plots
