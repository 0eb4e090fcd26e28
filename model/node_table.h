#pragma once
// The nodes that the user clicks into the up-probability and alpha-function plots, kept in the
// shared table nodeX/nodeY. Node 0 is the left end of the drawn function; clicked nodes take
// 1..200, counted by each window on its own (upNodeCount, alphaNodeCount).

#include <string>

#include "model/model_state.h"

namespace pricemaps {

// The most nodes a drawn function can have, besides node 0.
inline constexpr int kMaxNodes = NN;

struct NodePress {
  bool accepted = false;
  int index = 0;         // the new node's index in nodeX/nodeY, when accepted
  std::string warning;   // why nothing happened, when refused
};

// Appends the node (x, y) after the count nodes of one window and raises count by one. The table
// is full at 200 nodes: a further press is refused with "Too many nodes: at most 200  !!!" and
// writes nothing. The order of the x values is not checked.
NodePress AddClickedNode(ModelState& m, int& count, double x, double y);

}  // namespace pricemaps
