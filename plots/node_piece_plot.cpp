#include "plots/node_piece_plot.h"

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

}  // namespace pricemaps::plots
