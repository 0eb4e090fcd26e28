#pragma once
// One alpha for every state: the copy of alpha into the alpha function that "Change alpha" of the
// parameter windows, --set alpha and the start values make, and "Change alpha to" of the
// up-probability and alpha-function windows.
//
// These two windows take whatever number is typed. alpha is the weight of the smallest admissible
// up probability against the largest, so only a value in [0, 1] gives each state an up probability
// between its bounds; beyond them the up probability leaves [0, 1]. As with a drawn function, a
// value past a bound is taken at a bound rather than refused. The bounds are those every other way
// in keeps and a saved run must keep to load back, 0 < alpha < 1: a value at or past 1 is taken
// as kHighestHeldAlpha, one at or below 0 as kLowestHeldAlpha. Both are the closest values to the
// ends that the windows' number boxes (15 significant digits) show as they are, so the box and the
// model agree on the value taken.

#include <string>

#include "model/model_state.h"

namespace pricemaps {

inline constexpr double kHighestHeldAlpha = 0.999999999999999;
inline constexpr double kLowestHeldAlpha = 1e-15;

// alphaN(i) ← alpha for every state.
void CopyAlphaToAlphaFunction(ModelState& m);

// alpha ← typed, held within [kLowestHeldAlpha, kHighestHeldAlpha] when it is not strictly between
// 0 and 1 (a value that is not a number counts as 0), and alphaN(i) ← alpha for every state. The
// result is the window's note when the value had to be held ("alpha held at 0.999999999999999"),
// empty otherwise. The caller then rebuilds the whole model.
std::string ChangeAlphaTo(ModelState& m, double typed);

}  // namespace pricemaps
