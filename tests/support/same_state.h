#pragma once
// Comparing whole model states in tests: ModelState's own ==, with a failure message that names
// the fields that differ and shows their first difference. The states are far too large for
// GoogleTest's byte dump, so they print as a short summary.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"

namespace pricemaps {

// What GoogleTest prints for a state (in EXPECT_EQ and the like).
void PrintTo(const ModelState& m, std::ostream* out);

namespace testing {

// Success when a == b; otherwise the differing fields, each with its first difference.
::testing::AssertionResult SameState(const ModelState& a, const ModelState& b);

// The fields of the two states that differ, each as "name: first difference".
std::vector<std::string> DifferingFields(const ModelState& a, const ModelState& b);

// Whether every field but those named in `ignored` is equal, compared in place and up to the
// first difference. Every field not named counts, one added later included; a name that is no
// field of the state fails the test.
bool SameExcept(const ModelState& a, const ModelState& b, std::initializer_list<std::string_view> ignored);

}  // namespace testing
}  // namespace pricemaps
