#pragma once
// The fixed chain of model routines that turns the inputs into the maps:
// BuildTransitionMatrix, SplitUpDown, BuildUpDownMatrices, BuildUpMap, BuildDownMap.

#include "model/model_state.h"

namespace pricemaps {

enum class RebuildFrom {
  TransitionMatrix = 1,  // all five steps
  SplitUpDown = 2,       // the caller has just written alphaN
  UpDownMatrices = 3,    // the caller has just written probUp, probDown and alphaN
};

void RebuildModel(ModelState& m, RebuildFrom from = RebuildFrom::TransitionMatrix);

}  // namespace pricemaps
