/*
 * Enters the model chain at the chosen stage: lower enum values start earlier, and the matrices
 * and both maps are always rebuilt.
 */
#include "maps/rebuild_model.h"

#include "maps/map_tables.h"
#include "model/transition_matrix.h"
#include "model/up_down_split.h"

namespace pricemaps {

void RebuildModel(ModelState& m, RebuildFrom from) {
  if (from <= RebuildFrom::TransitionMatrix) BuildTransitionMatrix(m);
  if (from <= RebuildFrom::SplitUpDown) SplitUpDown(m);
  BuildUpDownMatrices(m);
  BuildUpMap(m);
  BuildDownMap(m);
}

}  // namespace pricemaps
