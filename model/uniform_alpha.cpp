#include "model/uniform_alpha.h"

namespace pricemaps {

void ChangeAlphaTo(ModelState& m, double typed) {
  double alpha = typed;
  if (!(alpha >= 0)) alpha = 0;
  if (alpha > 1) alpha = 1;
  m.alpha = alpha;
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = m.alpha;
}

}  // namespace pricemaps
