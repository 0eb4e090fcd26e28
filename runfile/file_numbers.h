#pragma once
// Numbers as the run data file writes them; the shortest text and the strict reader it shares with
// the batch tool and the model's named settings are those of model/decimal_text.h.

#include <string>

#include "model/decimal_text.h"

namespace pricemaps {

// A number item of the run data file: a blank (or "-" for a negative number), the digits of the
// magnitude, and one trailing blank: 20 -> " 20 ", -0.5 -> "-0.5 ", 100000 -> " 100000 ". The
// digits are the shortest that read back to the same double, in plain decimal text; only a
// magnitude below 1e-5 or from 1e15 on is written in the exponent form (" 1e-07 ").
std::string NumberItem(double value);

}  // namespace pricemaps
