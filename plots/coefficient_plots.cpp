#include "plots/coefficient_plots.h"

#include "model/uneven_scale.h"
#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

namespace {

constexpr int kCoefficientGridColour = 12;    // light red
constexpr int kMiddleColour = 13;  // light magenta: 0.1 above, 0.5 below
constexpr int kPointColour = 14;   // light yellow
constexpr int kPointWidth = 3;

// The column borders x = 0 .. s, over the plot's height.
void DrawColumnBorders(const ModelState& m, Plot& plot) {
  for (int i = 0; i <= m.s; ++i) PlotLine(plot, i, 0, i, 1, kCoefficientGridColour);
}

void DrawPoint(Plot& plot, int column, double height) {
  plot.Point(static_cast<float>(column - 0.5), static_cast<float>(height), kPointColour);
}

}  // namespace

void SetCoefficientScale(const ModelState& m, Plot& plot) {
  plot.SetScale(-0.01, 1.005, m.s + 0.02, -0.01);
}

void DrawCoefficientPlots(const ModelState& m, Plot& cPlot, Plot& dPlot) {
  SetCoefficientScale(m, cPlot);
  SetCoefficientScale(m, dPlot);

  // The upper plot: the heights of the values 0.2, 0.3, ..., 1.1 on the uneven scale (the last
  // one lies above the top edge); the lower half, 0 .. 0.1, has no line of its own.
  for (int k = 1; k <= 10; ++k) {
    PlotLine(cPlot, 0, 0.5 + k / 18.0, m.s, 0.5 + k / 18.0, kCoefficientGridColour);
  }
  PlotLine(cPlot, 0, 0.5, m.s, 0.5, kMiddleColour);
  DrawColumnBorders(m, cPlot);

  for (int k = 0; k <= 10; ++k) PlotLine(dPlot, 0, k / 10.0, m.s, k / 10.0, kCoefficientGridColour);
  PlotLine(dPlot, 0, 0.5, m.s, 0.5, kMiddleColour);
  DrawColumnBorders(m, dPlot);

  dPlot.SetDrawWidth(kPointWidth);
  for (int i = 1; i <= m.s; ++i) DrawPoint(dPlot, i, m.d(i));
  dPlot.SetDrawWidth(1);

  cPlot.SetDrawWidth(kPointWidth);
  for (int i = 1; i <= m.s; ++i) DrawPoint(cPlot, i, UnevenScale(m.c(i)));
  cPlot.SetDrawWidth(1);
}

void MoveCoefficientPoint(Plot& plot, int column, double erasedHeight, double drawnHeight) {
  plot.SetDrawWidth(kPointWidth);
  plot.ErasePoint(static_cast<float>(column - 0.5), static_cast<float>(erasedHeight));
  plot.SetDrawWidth(1);
  plot.SetDrawWidth(kPointWidth);
  DrawPoint(plot, column, drawnHeight);
  plot.SetDrawWidth(1);
}

}  // namespace pricemaps::plots
