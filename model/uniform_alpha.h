#pragma once
// "Change alpha to" of the up-probability and alpha-function windows: one alpha for every state.
//
// These windows take whatever number is typed. alpha is the weight of the smallest admissible up
// probability against the largest, so only a value in [0, 1] gives each state an up probability
// between its bounds; beyond them the up probability leaves [0, 1] (alpha 5 gives some states
// a probability of choosing the up map above 1). As with a drawn function, a value past a bound
// is taken at that bound rather than refused: the nearest admissible alpha, and the window shows
// the value taken.

#include "model/model_state.h"

namespace pricemaps {

// alpha ← typed, kept within [0, 1] (a value that is not a number counts as 0), and alphaN(i) ←
// alpha for every state. The caller then rebuilds the whole model.
void ChangeAlphaTo(ModelState& m, double typed);

}  // namespace pricemaps
