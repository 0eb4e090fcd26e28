#include "model/input_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <string>
#include <vector>
#include "support/non_finite.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;
using pricemaps::testing::kInf;

// The coefficients a case starts from: s, and c(1), c(2), ... where given; the others keep their
// start values (0.04 in slots 1..20, 0 in slot 0).
struct Coefficients {
  int s = 13;
  std::vector<double> c;  // empty: every c in use 0.04
};

enum class Rule { STyped, SDesigned, SDesignedWhole, C, EveryC, D, EveryD, Alpha };

struct RuleCase {
  const char* what;
  Rule rule;
  double v;
  std::string_view warning;  // empty when the value is accepted
  Coefficients start = {};
  int j = 1;  // the coefficient of Rule::C
};

Outcome Check(const RuleCase& c, const ModelState& m) {
  switch (c.rule) {
    case Rule::STyped:
      return CheckS(c.v, kTypedSBelow);
    case Rule::SDesigned:
      return CheckS(c.v, kDesignedSBelow);
    case Rule::SDesignedWhole:
      return CheckS(c.v, kDesignedSBelow, SFraction::Refused);
    case Rule::C:
      return CheckC(m, c.j, c.v);
    case Rule::EveryC:
      return CheckEveryC(m, c.v);
    case Rule::D:
      return CheckD(c.v);
    case Rule::EveryD:
      return CheckEveryD(c.v);
    case Rule::Alpha:
      return CheckAlpha(c.v);
  }
  return Outcome::Success();
}

TEST(InputRules, AcceptOrRefuseWithTheWindowsWarning) {
  const RuleCase cases[] = {
      // s in the typed window: 1 <= v < 14.
      {"s 5", Rule::STyped, 5, {}},
      {"s 1", Rule::STyped, 1, {}},
      {"s 13.9", Rule::STyped, 13.9, {}},
      {"s 14", Rule::STyped, 14, kProblemS},
      {"s 0.5", Rule::STyped, 0.5, kProblemS},
      {"s -3", Rule::STyped, -3, kProblemS},
      {"s 0 (no number)", Rule::STyped, 0, kProblemS},
      {"s NaN", Rule::STyped, kNaN, kProblemS},
      // s in the graphical design: 1 <= v < 51, whole part kept or fraction refused.
      {"s 50.7", Rule::SDesigned, 50.7, {}},
      {"s 20", Rule::SDesigned, 20, {}},
      {"s 51", Rule::SDesigned, 51, kProblemS},
      {"s 0.9", Rule::SDesigned, 0.9, kProblemS},
      {"s inf", Rule::SDesigned, kInf, kProblemS},
      {"whole s 50", Rule::SDesignedWhole, 50, {}},
      {"whole s 1", Rule::SDesignedWhole, 1, {}},
      {"whole s 13.5", Rule::SDesignedWhole, 13.5, kProblemS},
      {"whole s 50.7", Rule::SDesignedWhole, 50.7, kProblemS},
      {"whole s 51", Rule::SDesignedWhole, 51, kProblemS},
      {"whole s 0", Rule::SDesignedWhole, 0, kProblemS},
      // A single c: c(1) + ... + c(s) - c(j) + v < 1; with s = 13 and every c 0.04 the sum is 0.52.
      {"c(1) 0.5", Rule::C, 0.5, {}},
      {"c(1) 0.6", Rule::C, 0.6, kProblemC},
      {"c(13) 0.53", Rule::C, 0.53, kProblemC, {}, 13},
      {"c(13) 0.51", Rule::C, 0.51, {}, {}, 13},
      // A negative c would give the chain negative transition probabilities; 0 is allowed.
      {"c negative", Rule::C, -0.1, kProblemC, {}, 5},
      {"c just below 0", Rule::C, -1e-300, kProblemC, {}, 5},
      {"c negative in slot 0", Rule::C, -0.01, kProblemC, {5, {}}, 0},
      {"c NaN", Rule::C, kNaN, kProblemC, {}, 5},
      {"c 0", Rule::C, 0, {}, {}, 5},
      {"c beyond s, judged on c(1..s)", Rule::C, 0.75, {}, {5, {}}, 10},
      {"c(1) with s 5 over 1", Rule::C, 0.85, kProblemC, {5, {}}, 1},
      {"c in slot 0, not part of the sum", Rule::C, 0.75, {}, {5, {}}, 0},
      {"c in slot 0 over 1", Rule::C, 0.85, kProblemC, {5, {}}, 0},
      // The order of the sum decides at the last bit, and the rule adds the table as the chain
      // and a load see it: 0.1 + 0.3 + 0.6 lands on 1 (where 1.2 - 0.3 + 0.1 would fall just
      // below it), and 0.7 + 0.2 + 0.1 falls just below 1 (where 0.6 - 0.3 + 0.7 would land on it).
      {"c sum on 1 in index order", Rule::C, 0.1, kProblemC, {3, {0.3, 0.3, 0.6}}, 1},
      {"c sum below 1 in index order", Rule::C, 0.7, {}, {3, {0.3, 0.2, 0.1}}, 1},
      // A value that, entered by its difference, seemed to keep the sum below 1 while the sum
      // in index order is 1: the load would refuse such a run.
      {"c(2) whose sum in order is 1", Rule::C, 0.9199999999999999, kProblemC, {3, {}}, 2},
      // Every c: v > 0 and v added s times below 1.
      {"every c 0.07", Rule::EveryC, 0.07, {}},
      {"every c 0.08", Rule::EveryC, 0.08, kProblemEveryC},
      {"every c 0", Rule::EveryC, 0, kProblemEveryC},
      {"every c 0.15 with s 5", Rule::EveryC, 0.15, {}, {5, {}}},
      {"every c 0.2 with s 5", Rule::EveryC, 0.2, kProblemEveryC, {5, {}}},
      // 0.0909090909090909 times 11 is below 1, but added 11 times it makes 1.
      {"every c whose sum in order is 1", Rule::EveryC, 0.0909090909090909, kProblemEveryC, {11, {}}},
      // d and every d: 0 < v < 1.
      {"d 0.99", Rule::D, 0.99, {}},
      {"d 0", Rule::D, 0, kProblemD},
      {"d 1", Rule::D, 1, kProblemD},
      {"d -0.5", Rule::D, -0.5, kProblemD},
      {"every d 0.5", Rule::EveryD, 0.5, {}},
      {"every d 0", Rule::EveryD, 0, kProblemEveryD},
      {"every d 1", Rule::EveryD, 1, kProblemEveryD},
      // alpha: 0 < v < 1.
      {"alpha 0.5", Rule::Alpha, 0.5, {}},
      {"alpha 0", Rule::Alpha, 0, kProblemAlpha},
      {"alpha 1", Rule::Alpha, 1, kProblemAlpha},
      {"alpha NaN", Rule::Alpha, kNaN, kProblemAlpha},
  };
  for (const RuleCase& c : cases) {
    ModelState m;
    SetStartValues(m);
    m.s = c.start.s;
    for (std::size_t i = 0; i < c.start.c.size(); ++i) m.c(static_cast<int>(i) + 1) = c.start.c[i];
    const Outcome checked = Check(c, m);
    EXPECT_EQ(checked.ok, c.warning.empty()) << c.what;
    EXPECT_EQ(checked.shortReason, c.warning) << c.what;
    // A refusal also says what the rule asks for, for callers that name the setting.
    EXPECT_EQ(checked.reason.empty(), c.warning.empty()) << c.what;
  }
}

TEST(InputRules, AnAcceptedSStandsForItsWholePart) {
  const struct {
    double v;
    int s;
  } cases[] = {{1, 1}, {13.9, 13}, {1e1, 10}, {50.7, 50}};
  for (const auto& c : cases) EXPECT_EQ(SOf(c.v), c.s) << c.v;
}

TEST(InputRules, TheWarningsAreWordForWord) {
  EXPECT_EQ(kProblemS, "Problem with value of s  !!!");
  EXPECT_EQ(kProblemC, "Problem with value of c()  !!!");
  EXPECT_EQ(kProblemD, "Problem with value of d()  !!!");
  EXPECT_EQ(kProblemAlpha, "Problem with value of alpha  !!!");
  EXPECT_EQ(kProblemEveryC, "Problem with common value of c's  !!!");
  EXPECT_EQ(kProblemEveryD, "Problem with common value of d's  !!!");
}

}  // namespace
}  // namespace pricemaps

namespace pricemaps {
namespace {

// A coefficient beyond s is judged against the sum of those in use, so it can be stored large;
// a larger s must then not take it into the chain: s is refused while c(1..s) would not sum to
// below 1.
TEST(InputRules, LargerSIsRefusedWhenItsCoefficientsWouldNotSumBelowOne) {
  ModelState m;
  SetStartValues(m);  // s 13, c(1..20) = 0.04
  m.s = 5;            // c(1..5) sum to 0.2
  ASSERT_TRUE(CheckC(m, 9, 0.83));  // 0.2 - 0.04 + 0.83 < 1
  m.c(9) = 0.83;
  struct Case {
    double v;
    bool accepted;
  } cases[] = {{8, true}, {9, false}, {13, false}, {13.9, false}, {5, true}, {1, true}};
  for (const Case& c : cases) {
    const Outcome checked = CheckS(m, c.v, kTypedSBelow);
    EXPECT_EQ(bool(checked), c.accepted) << c.v;
    if (!c.accepted) {
      EXPECT_EQ(checked.shortReason, kProblemS) << c.v;
    }
  }
  // The range rule comes first, as for CheckS alone.
  EXPECT_FALSE(CheckS(m, 14, kTypedSBelow));
  EXPECT_FALSE(CheckS(m, 8.5, kDesignedSBelow, SFraction::Refused));
  EXPECT_EQ(CoefficientSum(m, 9), 0.04 + 0.04 + 0.04 + 0.04 + 0.04 + 0.04 + 0.04 + 0.04 + 0.83);
}

}  // namespace
}  // namespace pricemaps

namespace pricemaps {
namespace {

// The load's rule names the first input that breaks it, with its value, and gives the window's
// warning for that input as the short reason.
TEST(InputRules, RunInputsNameTheFirstInputThatBreaksItsRule) {
  const struct {
    const char* what;
    void (*spoil)(ModelState&);
    const char* reason;  // empty: kept
    std::string_view warning;
  } cases[] = {
      {"start values", [](ModelState&) {}, "", {}},
      {"s 0", [](ModelState& m) { m.s = 0; }, "s must be a whole number from 1 to 50", kProblemS},
      {"s 51", [](ModelState& m) { m.s = 51; }, "s must be a whole number from 1 to 50", kProblemS},
      {"c below 0", [](ModelState& m) { m.c(4) = -0.5; }, "c(4) = -0.5 is below 0", kProblemC},
      {"c NaN", [](ModelState& m) { m.c(2) = std::numeric_limits<double>::quiet_NaN(); }, "c(2) = nan is below 0",
       kProblemC},
      {"sum 1 in index order", [](ModelState& m) { m.s = 3; m.c(1) = 0.04; m.c(2) = 0.9199999999999999; m.c(3) = 0.04; },
       "c(1) + ... + c(3) = 1 is not below 1", kProblemC},
      {"d 0 brought in by s", [](ModelState& m) { m.s = 21; }, "d(21) = 0 is not between 0 and 1", kProblemD},
      {"d 1", [](ModelState& m) { m.d(13) = 1; }, "d(13) = 1 is not between 0 and 1", kProblemD},
      {"alpha 1", [](ModelState& m) { m.alpha = 1; }, "alpha = 1 is not between 0 and 1", kProblemAlpha},
      {"alphaN -0.1", [](ModelState& m) { m.alphaN(200) = -0.1; }, "alphaN(200) = -0.1 is not within 0 to 1",
       kProblemAlpha},
      {"alphaN 1 kept", [](ModelState& m) { m.alphaN(1) = 1; }, "", {}},
  };
  for (const auto& c : cases) {
    ModelState m;
    SetStartValues(m);
    c.spoil(m);
    const Outcome kept = CheckRunInputs(m);
    EXPECT_EQ(kept.ok, *c.reason == 0) << c.what;
    EXPECT_EQ(kept.reason, c.reason) << c.what;
    EXPECT_EQ(kept.shortReason, c.warning) << c.what;
  }
}

// A typed s that takes slots into use judges them by the same rule: d(14) = 0 (never set) is
// refused.
TEST(InputRules, ALargerSJudgesTheCoefficientsItTakesIn) {
  ModelState m;
  SetStartValues(m);
  m.s = 5;
  m.d(9) = 0;
  EXPECT_TRUE(CheckS(m, 8, kTypedSBelow));
  const Outcome refused = CheckS(m, 9, kTypedSBelow);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.shortReason, kProblemS);
  EXPECT_EQ(refused.reason, "with s = 9, d(9) = 0 is not between 0 and 1");
}

// A start whose point lies above 1 is taken but warned about; at 1 or below, nothing is said.
TEST(InputRules, AStartAboveTheRangeIsWarnedAbout) {
  ModelState m;
  SetStartValues(m);  // KK 20
  const struct {
    double KK, v;
    bool warned;
  } cases[] = {{20, 20, true},     {20, 19.99995, true}, {20, 19.9999, false}, {20, 10, false},
               {20, 1e300, true},  {1e-4, 0, false},     {5e-5, 0, true},       {1e-4, 5e-5, true}};
  for (const auto& c : cases) {
    m.KK = c.KK;
    const Outcome warning = StartAboveRangeWarning(m, c.v);
    EXPECT_EQ(!warning.shortReason.empty(), c.warned) << c.KK << " " << c.v;
    EXPECT_EQ(!warning.reason.empty(), c.warned) << c.KK << " " << c.v;
    EXPECT_TRUE(CheckInitialValue(m, c.v)) << "warned, not refused";
  }
  m.KK = 20;
  EXPECT_EQ(StartAboveRangeWarning(m, 20).shortReason, "Start above KK: the price stays there  !!!");
  EXPECT_EQ(StartAboveRangeWarning(m, 20).reason,
            "the start 20 + 0.0001 lies above KK = 20, where no map moves it: the path stays at its start");
}

// The rules of what scripts give, at their bounds; a refusal says what the rule asks for and names
// the value as given.
TEST(InputRules, ScriptValuesAtTheirBounds) {
  struct Case {
    const char* what;
    Outcome outcome;
    const char* reason;  // empty when accepted
  } cases[] = {
      {"steps 0", CheckSteps(0.0, 0, "0"), ""},
      {"steps 1e12", CheckSteps(1e12, 0, "1e12"), ""},
      {"steps 1e12 + 1", CheckSteps(1e12 + 1, 0, "1000000000001"),
       "the number of steps must be a whole number from 0 to 1e12, not '1000000000001'"},
      {"steps 0 from 1", CheckSteps(0.0, 1, "0"), "the number of steps must be a whole number from 1 to 1e12, not '0'"},
      {"steps 2.5", CheckSteps(2.5, 0, "2.5"), "the number of steps must be a whole number from 0 to 1e12, not '2.5'"},
      {"steps -1", CheckSteps(-1.0, 0, "-1"), "the number of steps must be a whole number from 0 to 1e12, not '-1'"},
      {"steps no number", CheckSteps(std::nullopt, 0, "many"), "the number of steps must be a whole number from 0 to 1e12, not 'many'"},
      {"fit 1", CheckFitSteps(1), ""},
      {"fit 0", CheckFitSteps(0), "the number of steps must be at least 1"},
      {"seed 0", CheckSeed("0"), ""},
      {"seed 2^64 - 1", CheckSeed("18446744073709551615"), ""},
      {"seed 2^64", CheckSeed("18446744073709551616"), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"seed -1", CheckSeed("-1"), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"seed +1", CheckSeed("+1"), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"seed 1.5", CheckSeed("1.5"), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"seed 7 with a blank", CheckSeed("7 "), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"seed empty", CheckSeed(""), "the seed must be a whole number from 0 to 18446744073709551615"},
      {"start 0", CheckStartIsNumber(0.0), ""},
      {"start no number", CheckStartIsNumber(std::nullopt), "the price must be a finite decimal number"},
      {"point 0", CheckMapPoint(0.0, "0"), ""},
      {"point 1", CheckMapPoint(1.0, "1"), ""},
      {"point above 1", CheckMapPoint(std::nextafter(1.0, 2.0), "1.0000000000000002"),
       "the point '1.0000000000000002' is not a number from 0 to 1"},
      {"point -0.1", CheckMapPoint(-0.1, "-0.1"), "the point '-0.1' is not a number from 0 to 1"},
      {"point no number", CheckMapPoint(std::nullopt, "nan"), "the point 'nan' is not a number from 0 to 1"},
      {"interval end 1", CheckMapIntervalEnd(1.0), ""},
      {"interval end 2", CheckMapIntervalEnd(2.0), "x must be a number from 0 to 1"},
      {"file name", CheckFileName("run.txt"), ""},
      {"file name empty", CheckFileName(""), "the file name is empty"},
      {"file name with NUL", CheckFileName(std::string_view("a\0b", 3)), "the file name holds a NUL character"},
      {"column", CheckColumnName("close"), ""},
      {"column empty", CheckColumnName(""), "the column name is empty"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.outcome.ok, *c.reason == '\0') << c.what;
    EXPECT_EQ(c.outcome.reason, c.reason) << c.what;
  }
  EXPECT_EQ(SeedOf("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(SeedOf("0"), 0u);
}

}  // namespace
}  // namespace pricemaps
