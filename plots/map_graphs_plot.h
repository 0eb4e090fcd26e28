#pragma once
// The map graphs: the grid of cell boundaries, the up map, the down map and the diagonal over the
// x-range minX .. maxX, with 0.005 of margin on every side.

#include <string_view>

#include "model/model_state.h"
#include "plots/drawn_range.h"

namespace pricemaps::plots {

class Plot;

// Straight pieces of each drawn map.
inline constexpr int kMapPieces = 2000;

// The values of mapChoice: which maps are drawn.
inline constexpr std::string_view kBothMaps = "Both";
inline constexpr std::string_view kUpMapOnly = "Up";
inline constexpr std::string_view kDownMapOnly = "Down";

// The scale over minX .. maxX across and minY .. maxY up, with the margins.
void SetMapGraphsScale(const ModelState& m, Plot& plot, double minY, double maxY);

// The x-range the maps of the last drawing span, minX .. maxX as they were then: the plot's
// scale less its margins.
DrawnRange DrawnMapRange(const Plot& plot);

// Sets the scale over the y-range minY .. maxY that the caller has computed into the model, then
// draws the vertical grid, the horizontal grid and, piece by piece, the maps that mapChoice names
// with the diagonal last within each piece, so that it lies over them.
void DrawMapGraphs(const ModelState& m, Plot& plot);

}  // namespace pricemaps::plots
