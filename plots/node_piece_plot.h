#pragma once
// The piece of a hand-drawn function that a clicked node adds, in colour 11: for the first node
// the constant piece from the left edge (price 0) at its height, for a later one the straight
// piece from the node before it. The nodes are those of nodeX/nodeY.

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// Draws the piece that ends at node `index` (1..200); nothing for an index outside the table.
void DrawNodePiece(const ModelState& m, Plot& plot, int index);

}  // namespace pricemaps::plots
