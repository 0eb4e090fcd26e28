#pragma once
// Turning a hand-drawn function into the chain's inputs: a drawn up probability into probUp,
// probDown and the alphaN that gives it, or a drawn alpha function into alphaN.
//
// Both keep what they write within what the up/down split can use. A drawing is made with the
// mouse on a plot that reaches 0.005 beyond 0 and 1, with the red bounds of the up probability
// often at the very edges of the frame; a value a pixel past a bound is the hand's inaccuracy, not
// a wish for a probability outside [0, 1], and refusing the whole drawing for it would lose the
// user's work. So a value beyond its bound is taken at that bound: the chain receives every value
// as drawn where it is admissible and the nearest admissible one elsewhere, and the up-probability
// plot, drawn from probUp, shows afterwards exactly what the chain uses.

#include <string>

#include "model/model_state.h"

namespace pricemaps {

// "Calculate "prob. up" function": samples the nodes counted by upNodeCount (closing them), and
// for every state i writes
//   probUp(i)   = the sample, kept within [upMass(i), 1 − downMass(i)] and [0, 1],
//   probDown(i) = 1 − probUp(i),
//   alphaN(i)   = (probUp(i) − 1 + downMass(i)) / (upMass(i) − 1 + downMass(i)), kept within [0, 1],
// the alpha for which the split gives this probUp. A state with upMass(i) + downMass(i) = 1 never
// stays where it is and admits a single up probability, which every alpha gives; the division has
// no result there and alphaN(i) keeps its value, taken within [0, 1].
// The caller then rebuilds the model from the up/down matrices on; upMass and downMass must come
// from the last split of the current chain. Returns the number of states whose up probability
// or alphaN had to be held at a bound.
int CalculateProbUpFunction(ModelState& m);

// "Calculate "alpha" function": ends the alpha input mode, samples the nodes counted by
// alphaNodeCount (closing them) and writes each sample, kept within [0, 1], into alphaN. The caller
// then rebuilds the model from the split on. Returns the number of states whose alphaN had to be
// held at a bound.
int CalculateAlphaFunction(ModelState& m);

// What the windows say after a calculation that held `held` cells at their bounds: "59 cells held
// at their bounds", "1 cell held at its bound", and an empty text when none was held.
std::string HeldCellsNote(int held);

}  // namespace pricemaps
