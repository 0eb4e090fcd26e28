#include "model/uniform_alpha.h"

#include "model/decimal_text.h"

namespace pricemaps {

void CopyAlphaToAlphaFunction(ModelState& m) {
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = m.alpha;
}

std::string ChangeAlphaTo(ModelState& m, double typed) {
  double alpha = typed;
  if (!(alpha > 0)) alpha = kLowestHeldAlpha;
  if (!(alpha < 1)) alpha = kHighestHeldAlpha;
  m.alpha = alpha;
  CopyAlphaToAlphaFunction(m);
  if (alpha == typed) return {};
  return "alpha held at " + ShortestNumberText(alpha);
}

}  // namespace pricemaps
