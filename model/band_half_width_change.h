#pragma once
// "Change s" of the graphical c/d design: a new band half-width s, and coefficients for the
// columns that a wider band brings in.

#include "model/input_rules.h"
#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

// Takes v when 1 <= v < 51 and stores its whole part as s; refuses anything else with
// "Problem with value of s  !!!", changing nothing. When the band grows from old to s, the new
// coefficients c(old+1..s) share equally half of what c(1..old) leave below 1, so the sum of
// c(1..s) becomes (1 + old sum)/2, and each new d is 0.1. A band that shrinks or stays keeps every
// coefficient: the slots beyond s stay as they were, unused, until a later growth overwrites them.
// A band whose coefficients would then break their rule (CheckCoefficients: the new shares can
// round the sum up to 1 when the old sum is within a rounding of 1, and a shrunk band keeps what
// it keeps) is refused with the same warning, changing nothing. `fraction` says what becomes of a
// v with a fraction (the window takes its whole part). A refusal's short reason is the window's
// message box (cleared before the check); its reason says why, for callers that name the setting.
Outcome ChangeS(ModelState& m, double v, SFraction fraction = SFraction::WholePart);

}  // namespace pricemaps
