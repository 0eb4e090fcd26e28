#pragma once
// The model a user meets after the lognormal window's "Continue" with the start values: the
// target law, the chain, the up/down split and the maps built. The state is large for a stack,
// so it lives on the heap.

#include <gtest/gtest.h>

#include <memory>

#include "maps/rebuild_model.h"
#include "model/model_state.h"
#include "model/target_distribution.h"

namespace pricemaps::testing {

inline std::unique_ptr<ModelState> BuiltStartModel() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return m;
}

}  // namespace pricemaps::testing
