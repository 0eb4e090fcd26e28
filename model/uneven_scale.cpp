/*
 * Two straight pieces that meet at 0.1 and 0.5, each function undoing the other.
 */
#include "model/uneven_scale.h"

namespace pricemaps {

double UnevenScale(double y) {
  if (y < 0.1) return 5 * y;
  return 0.5 + (y - 0.1) * 5 / 9;
}

double UnevenScaleInverse(double Y) {
  if (Y < 0.5) return Y / 5;
  return 0.1 + (Y - 0.5) * 9 / 5;
}

}  // namespace pricemaps
