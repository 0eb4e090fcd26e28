#include "plots/price_path_plot.h"

#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

void SetPricePathScale(const ModelState& m, Plot& plot) {
  plot.SetScale(-0.005, m.KK + 0.005, m.iterations + 0.005, -0.005);
}

void DrawPricePathPiece(Plot& plot, std::int64_t step, double previousPrice, double price,
                        int colour) {
  PlotLine(plot, static_cast<double>(step - 1), previousPrice, static_cast<double>(step), price,
           colour);
}

}  // namespace pricemaps::plots
