#pragma once
// A refusal of the analysis's questions as Python raises it: ValueError "COMMAND: TEXT", with
// "index K: " before the text when a price of the series is to blame, K its row in the array.

#include <string>

#include "analysis/questions/question_answer.h"

namespace pricemaps::python {

[[noreturn]] void RaiseRefusal(const std::string& command, const analysis::Refusal& refusal);

}  // namespace pricemaps::python
