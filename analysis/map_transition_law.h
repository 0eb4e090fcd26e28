#pragma once
// The law of one step of the random map from cell to cell, read off the pieces of the up and
// down maps: no simulation, so it can be compared with the chain to the last few roundings.

#include "model/model_state.h"

namespace pricemaps::analysis {

// law(j, k) = u·(share of cell j that the up map lays onto cell k) + (1 - u)·(the same for the
// down map), with u = probUp(j) held to [0, 1]: the chance that the random step takes the up map.
// Each map is linear on every piece of a cell and lays it onto a single cell; the cell a piece
// reaches is where the map takes the piece's middle point. The part of a cell that no piece
// covers stays in its cell, as the maps leave such points in place.
Grid<double, NN, NN> RandomMapCellLaw(const ModelState& m);

}  // namespace pricemaps::analysis
