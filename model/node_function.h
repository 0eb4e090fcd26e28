#pragma once
// The piecewise-linear function through the clicked nodes, sampled at the midpoints of the 200
// price cells: constant from price 0 to the first node, straight between consecutive nodes, and
// constant from the last node to KK.

#include "model/model_state.h"
#include "model/table.h"

namespace pricemaps {

// Closes the count nodes of one window and samples them. Node 0 becomes (0, nodeY(1)); a last
// node left of KK gets a closing node (KK, its height) after it, which raises count by one. With
// no node at all the function is constant at the stored height of node 1, whatever an earlier
// drawing left there. At a midpoint x the piece is the one that ends at the first node, in click
// order, at or right of x, so nodes clicked with decreasing x are still used soundly.
//
// A full table has no slot for the closing node: it is then used for the samples without being
// stored, and count stays. Nothing outside nodeX/nodeY(0..200) is read or written, whatever count
// holds.
Table<double, 1, NN> SampleNodeFunction(ModelState& m, int& count);

}  // namespace pricemaps
