#include "model/uniform_alpha.h"

#include "model/input_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pricemaps {
namespace {

struct AlphaCase {
  const char* name;
  double typed;
  double taken;
  const char* note;  // what the window says; empty when the typed value was taken as it is
};

// Held strictly inside (0, 1), where every other way in and a load take alpha.
const AlphaCase kAlphaCases[] = {
    {"Inside", 0.37, 0.37, ""},
    {"JustBelowOne", 0.9999999999999999, 0.9999999999999999, ""},
    {"Tiny", 1e-300, 1e-300, ""},
    {"Zero", 0, 1e-15, "alpha held at 1E-15"},
    {"One", 1, 0.999999999999999, "alpha held at 0.999999999999999"},
    {"AboveOne", 5, 0.999999999999999, "alpha held at 0.999999999999999"},
    {"JustAboveOne", 1.0000001, 0.999999999999999, "alpha held at 0.999999999999999"},
    {"Negative", -0.2, 1e-15, "alpha held at 1E-15"},
    {"LargestDouble", std::numeric_limits<double>::max(), 0.999999999999999, "alpha held at 0.999999999999999"},
    {"MinusLargestDouble", -std::numeric_limits<double>::max(), 1e-15, "alpha held at 1E-15"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1e-15, "alpha held at 1E-15"},
};

class UniformAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(UniformAlpha, EveryStateTakesTheTypedAlphaWithinItsBounds) {
  const auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  for (int i = 1; i <= NN; ++i) m->alphaN(i) = 0.001 * i;  // a drawn alpha function
  EXPECT_EQ(ChangeAlphaTo(*m, GetParam().typed), GetParam().note);
  EXPECT_EQ(m->alpha, GetParam().taken);
  EXPECT_TRUE(CheckAlpha(m->alpha));  // what the load asks of alpha
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(m->alphaN(i), GetParam().taken) << i;
}

INSTANTIATE_TEST_SUITE_P(Typed, UniformAlpha, ::testing::ValuesIn(kAlphaCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps
