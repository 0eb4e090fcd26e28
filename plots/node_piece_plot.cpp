/*
 * Draws a curve through the model's nodes one straight piece at a time and reads its height at a
 * given x, both taking piece 1 as level from x = 0 to node 1.
 */
#include "plots/node_piece_plot.h"

#include <algorithm>
#include <cmath>

#include "model/node_table.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {
constexpr int kNodeColour = 11;  // light cyan
}  // namespace

void DrawNodePiece(const ModelState& m, Plot& plot, int index) {
  if (index < 1 || index > kMaxNodes) return;
  if (index == 1) {
    PlotLine(plot, 0, m.nodeY(1), m.nodeX(1), m.nodeY(1), kNodeColour);
  } else {
    PlotLine(plot, m.nodeX(index - 1), m.nodeY(index - 1), m.nodeX(index), m.nodeY(index),
             kNodeColour);
  }
}

std::optional<double> NodePiecesValueAt(const ModelState& m, int count, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // Searching from the highest index down lets the later piece win where pieces overlap; a count
  // below 1 finds nothing.
  for (int index = std::min(count, kMaxNodes); index >= 1; --index) {
    const double x1 = m.nodeX(index), y1 = m.nodeY(index);
    const double x0 = index == 1 ? 0 : m.nodeX(index - 1);
    const double y0 = index == 1 ? y1 : m.nodeY(index - 1);
    if (!(std::min(x0, x1) <= x && x <= std::max(x0, x1))) continue;
    // An upright piece would divide by zero below, so its end node's y answers.
    if (x0 == x1) return y1;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  }
  return std::nullopt;
}

}  // namespace pricemaps::plots
