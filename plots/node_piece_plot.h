#pragma once
// The piece of a hand-drawn function that a clicked node adds, in colour 11: for the first node
// the constant piece from the left edge (price 0) at its height, for a later one the straight
// piece from the node before it. The nodes are those of nodeX/nodeY.

#include <optional>

#include "model/model_state.h"

namespace pricemaps::plots {

class Plot;

// Draws the piece that ends at node `index` (1..200); nothing for an index outside the table.
void DrawNodePiece(const ModelState& m, Plot& plot, int index);

// The height at price x of the pieces that nodes 1..count drew, read off the piece drawn last
// among those that pass x (it lies over the others); none where no piece passes x. A piece
// that stands upright at x gives the height of its later end.
std::optional<double> NodePiecesValueAt(const ModelState& m, int count, double x);

}  // namespace pricemaps::plots
