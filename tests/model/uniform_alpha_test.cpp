#include "model/uniform_alpha.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pricemaps {
namespace {

struct AlphaCase {
  const char* name;
  double typed;
  double taken;
};

const AlphaCase kCases[] = {
    {"Inside", 0.37, 0.37},
    {"Zero", 0, 0},
    {"One", 1, 1},
    {"AboveOne", 5, 1},
    {"JustAboveOne", 1.0000001, 1},
    {"Negative", -0.2, 0},
    {"LargestDouble", std::numeric_limits<double>::max(), 1},
    {"MinusLargestDouble", -std::numeric_limits<double>::max(), 0},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
};

class UniformAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(UniformAlpha, EveryStateTakesTheTypedAlphaWithinItsBounds) {
  const auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  for (int i = 1; i <= NN; ++i) m->alphaN(i) = 0.001 * i;  // a drawn alpha function
  ChangeAlphaTo(*m, GetParam().typed);
  EXPECT_EQ(m->alpha, GetParam().taken);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(m->alphaN(i), GetParam().taken) << i;
}

INSTANTIATE_TEST_SUITE_P(Typed, UniformAlpha, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps
