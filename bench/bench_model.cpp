#include "bench/bench_model.h"

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps::bench {

void BuildModelInto(ModelState& m, int s) {
  SetStartValues(m);
  m.s = s;
  // The start coefficients reach s = 20; a wider band gets coefficients summing to 0.95.
  if (s > 20) {
    for (int i = 1; i <= s; ++i) {
      m.c(i) = 0.95 / s;
      m.d(i) = 0.91;
    }
  }
  BuildTargetDistribution(m);
  RebuildModel(m);
}

std::unique_ptr<ModelState> BuiltModel(int s) {
  auto m = std::make_unique<ModelState>();
  BuildModelInto(*m, s);
  return m;
}

}  // namespace pricemaps::bench
