#include "model/node_function.h"

#include <algorithm>

#include "model/node_table.h"

namespace pricemaps {

Table<double, 1, NN> SampleNodeFunction(ModelState& m, int& count) {
  int c = std::clamp(count, 0, kMaxNodes);
  m.nodeX(0) = 0;
  m.nodeY(0) = m.nodeY(1);

  // The closing node: in the table when there is a slot for it, else only in the samples.
  bool closingOutsideTable = false;
  double closingX = 0;
  double closingY = 0;
  if (m.nodeX(c) < m.KK) {
    if (c < kMaxNodes) {
      count = c + 1;
      c = count;
      m.nodeX(c) = m.KK;
      m.nodeY(c) = m.nodeY(c - 1);
    } else {
      closingOutsideTable = true;
      closingX = m.KK;
      closingY = m.nodeY(c);
    }
  }
  const int last = closingOutsideTable ? c + 1 : c;
  const auto X = [&](int k) { return k <= c ? m.nodeX(k) : closingX; };
  const auto Y = [&](int k) { return k <= c ? m.nodeY(k) : closingY; };

  Table<double, 1, NN> v;
  const double w = m.KK / 200;
  for (int i = 1; i <= NN; ++i) {
    const double x = w * (i - 0.5);
    int k = 0;
    while (k <= last && !(X(k) >= x)) ++k;
    if (k > last) {
      v(i) = Y(last);  // no node at or right of x: only with a KK that is not a number
    } else if (k == 0) {
      v(i) = Y(0);  // x at or left of node 0: only with a KK not above 0
    } else {
      v(i) = Y(k - 1) + (x - X(k - 1)) * ((Y(k) - Y(k - 1)) / (X(k) - X(k - 1)));
    }
  }
  return v;
}

}  // namespace pricemaps
