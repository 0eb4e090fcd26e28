/*
 * Takes a model from start values to target law to rebuilt maps, in that order; a failed law is
 * reported, but the rebuild still runs.
 */
#include "support/built_model.h"

#include <gtest/gtest.h>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps::testing {

void BuildStartModel(ModelState& m) {
  SetStartValues(m);
  const Outcome law = BuildTargetDistribution(m);
  EXPECT_TRUE(law.ok) << law.reason;
  RebuildModel(m);
}

std::unique_ptr<ModelState> BuiltStartModel() {
  auto m = std::make_unique<ModelState>();
  BuildStartModel(*m);
  return m;
}

}  // namespace pricemaps::testing
