#include "model/named_setting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/input_rules.h"

namespace pricemaps {
namespace {

std::unique_ptr<ModelState> StartModel() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  return m;
}

// Texts that give no setting, with the start of the message that says why.
TEST(NamedSetting, TextsThatAreNoSettingSayWhy) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"mu", "mu: expected NAME=VALUE"},
      {"zeta=1", "zeta=1: unknown name 'zeta' (use mu, sigma, KK, s, c, c1..c50, d, d1..d50 or alpha)"},
      {"c0=0.1", "c0=0.1: unknown name 'c0'"},
      {"c51=0.1", "c51=0.1: unknown name 'c51'"},
      {"c01x=0.1", "c01x=0.1: unknown name 'c01x'"},
      {"mu=abc", "mu=abc: 'abc' is not a finite decimal number"},
      {"mu=nan", "mu=nan: 'nan' is not a finite decimal number"},
      {"mu=0x10", "mu=0x10: '0x10' is not a finite decimal number"},
      {"mu=1e-400", "mu=1e-400: '1e-400' underflows: its magnitude is below the smallest a double holds"},
      {"mu=-0.000001e-320", "mu=-0.000001e-320: '-0.000001e-320' underflows"},
      {"sigma=1e400", "sigma=1e400: '1e400' overflows: its magnitude is beyond the largest a double holds"},
      {"KK=123456789e301", "KK=123456789e301: '123456789e301' overflows"},
      {"KK=1e99999999999999999999", "KK=1e99999999999999999999: '1e99999999999999999999' overflows"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseNamedSetting(c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << ": " << error;
    // The one-step form refuses it with the same message and changes nothing.
    auto m = StartModel();
    const auto before = std::make_unique<ModelState>(*m);
    const Outcome applied = ApplyNamedSetting(*m, c.text);
    EXPECT_FALSE(applied) << c.text;
    EXPECT_EQ(applied.reason, error) << c.text;
    EXPECT_EQ(m->mu, before->mu);
    EXPECT_EQ(m->sigma, before->sigma);
    EXPECT_EQ(m->KK, before->KK);
  }
  // Zero written small is zero, not an underflow; the smallest subnormal still reads.
  for (const char* zero : {"mu=0e-999", "mu=0.000e-400", "mu=-0"}) {
    std::string error;
    ASSERT_TRUE(ParseNamedSetting(zero, error)) << zero << ": " << error;
  }
  std::string error;
  ASSERT_TRUE(ParseNamedSetting("mu=4.9e-324", error)) << error;
}

// Each name sets what it names, by the rule of the window that sets the same input; a refusal
// names the setting, gives the window's warning, and changes nothing.
TEST(NamedSetting, EachNameSetsItsInputByItsWindowsRule) {
  const struct {
    std::vector<const char*> before;  // applied first, each accepted
    const char* text;
    const char* reason;  // empty: accepted
    std::string_view warning;
  } cases[] = {
      {{}, "mu=-3.5", "", {}},
      {{}, "sigma=-1", "", {}},  // judged with the law, when it is built
      {{}, "KK=1e-320", "", {}},
      {{}, "s=20", "", {}},
      {{}, "s=50", "", {}},
      {{}, "s=13.5", "s=13.5: s must be a whole number from 1 to 50", kProblemS},
      {{}, "s=0", "s=0: s must be a whole number from 1 to 50", kProblemS},
      {{"s=1", "c1=0.9999999999999999"}, "s=2", "s=2: with s = 2, c(1) + ... + c(2) = 1 is not below 1", kProblemS},
      {{}, "c3=0.5", "", {}},
      {{}, "c3=0.6", "c3=0.6: c(1) + ... + c(13) would not stay below 1", kProblemC},
      {{}, "c3=-0.01", "c3=-0.01: c(3) must not be negative", kProblemC},
      {{"s=3"}, "c2=0.9199999999999999", "c2=0.9199999999999999: c(1) + ... + c(3) would not stay below 1", kProblemC},
      {{}, "c=0.07", "", {}},
      {{"s=11"}, "c=0.0909090909090909",
       "c=0.0909090909090909: the common c must be above 0 with c(1) + ... + c(11) below 1 (s = 11)", kProblemEveryC},
      {{}, "d=0.5", "", {}},
      {{}, "d=1", "d=1: d must lie strictly between 0 and 1", kProblemEveryD},
      {{}, "d40=0", "d40=0: d must lie strictly between 0 and 1", kProblemD},
      {{}, "alpha=0.3", "", {}},
      {{}, "alpha=1", "alpha=1: alpha must lie strictly between 0 and 1", kProblemAlpha},
  };
  for (const auto& c : cases) {
    auto m = StartModel();
    for (const char* first : c.before) ASSERT_TRUE(ApplyNamedSetting(*m, first)) << first;
    const auto before = std::make_unique<ModelState>(*m);
    const Outcome applied = ApplyNamedSetting(*m, c.text);
    EXPECT_EQ(applied.ok, *c.reason == 0) << c.text;
    EXPECT_EQ(applied.reason, c.reason) << c.text;
    EXPECT_EQ(applied.shortReason, c.warning) << c.text;
    if (!applied) {
      EXPECT_TRUE(m->c == before->c && m->d == before->d && m->s == before->s && m->alpha == before->alpha &&
                  m->alphaN == before->alphaN)
          << c.text;
      continue;
    }
    // What was accepted keeps every rule a saved run is loaded by.
    EXPECT_TRUE(CheckRunInputs(*m)) << c.text << ": " << CheckRunInputs(*m).reason;
  }
}

TEST(NamedSetting, ValuesLandWhereTheyAreNamed) {
  auto m = StartModel();
  ASSERT_TRUE(ApplyNamedSetting(*m, "mu=1.5"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "sigma=0.25"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "KK=40"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "c7=0.01"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "d9=0.33"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "alpha=0.6"));
  EXPECT_EQ(m->mu, 1.5);
  EXPECT_EQ(m->sigma, 0.25);
  EXPECT_EQ(m->KK, 40);
  EXPECT_EQ(m->c(7), 0.01);
  EXPECT_EQ(m->d(9), 0.33);
  EXPECT_EQ(m->alpha, 0.6);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(m->alphaN(i), 0.6) << i;
  // Every c and every d in use, and no slot beyond s.
  ASSERT_TRUE(ApplyNamedSetting(*m, "s=5"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "c=0.15"));
  ASSERT_TRUE(ApplyNamedSetting(*m, "d=0.2"));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(m->c(i), 0.15) << i;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(m->d(i), 0.2) << i;
  EXPECT_EQ(m->c(6), 0.04);
  EXPECT_EQ(m->d(6), 0.91);
}

// s as "Change s" sets it: from 13 to 20 the new columns share half of the 0.48 left below 1 and
// take d = 0.1; a narrower band keeps every coefficient, and widening again replaces the columns
// it brings back.
TEST(NamedSetting, STakesTheDesignWindowsShares) {
  auto m = StartModel();
  ASSERT_TRUE(ApplyNamedSetting(*m, "s=20"));
  EXPECT_EQ(m->s, 20);
  const double share = (1 - CoefficientSum(*StartModel(), 13)) / 2 / 7;
  for (int i = 14; i <= 20; ++i) {
    EXPECT_EQ(m->c(i), share) << i;
    EXPECT_EQ(m->d(i), 0.1) << i;
  }
  ASSERT_TRUE(ApplyNamedSetting(*m, "s=10"));
  EXPECT_EQ(m->c(14), share);
  ASSERT_TRUE(ApplyNamedSetting(*m, "s=12"));
  const double regrown = (1 - CoefficientSum(*m, 10)) / 2 / 2;
  EXPECT_EQ(m->c(11), regrown);
  EXPECT_EQ(m->d(12), 0.1);
}

}  // namespace
}  // namespace pricemaps
