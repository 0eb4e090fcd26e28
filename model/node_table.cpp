/*
 * Appends a clicked node to the shared table, changing the caller's count only once a slot is
 * certain.
 */
#include "model/node_table.h"

#include <algorithm>

namespace pricemaps {

NodePress AddClickedNode(ModelState& m, int& count, double x, double y) {
  NodePress press;
  // A negative count is taken as 0, so the node lands in slot 1.
  const int n = std::max(count, 0) + 1;
  if (n > kMaxNodes) {
    press.warning = "Too many nodes: at most 200  !!!";
    return press;
  }
  count = n;
  m.nodeX(n) = x;
  m.nodeY(n) = y;
  press.accepted = true;
  press.index = n;
  return press;
}

}  // namespace pricemaps
