#pragma once
// "Change s" of the graphical c/d design: a new band half-width s, and coefficients for the
// columns that a wider band brings in.

#include <string>

#include "model/model_state.h"

namespace pricemaps {

struct ChangeSResult {
  bool accepted = false;
  std::string warning;  // the message box when refused; the box is cleared before the check
};

// Takes v when 1 <= v < 51 and stores its whole part as s; refuses anything else with
// "Problem with value of s  !!!", changing nothing. When the band grows from old to s, the new
// coefficients c(old+1..s) share equally half of what c(1..old) leave below 1, so the sum of
// c(1..s) becomes (1 + old sum)/2, and each new d is 0.1. A band that shrinks or stays keeps every
// coefficient: the slots beyond s stay as they were, unused, until a later growth overwrites them.
ChangeSResult ChangeS(ModelState& m, double v);

}  // namespace pricemaps
