#include "model/model_state.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/map_tables.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/built_model.h"
#include "support/same_state.h"

namespace pricemaps {
namespace {

template <class T, int Lo, int Hi>
bool AllZero(const Table<T, Lo, Hi>& t) {
  for (int i = Lo; i <= Hi; ++i)
    if (t(i) != T{}) return false;
  return true;
}

template <class T, int Rows, int Cols>
bool AllZero(const Grid<T, Rows, Cols>& g) {
  for (int k = 1; k <= Rows; ++k)
    for (int j = 1; j <= Cols; ++j)
      if (g(k, j) != T{}) return false;
  return true;
}

TEST(StartValues, ParametersHoldTheirDefaultsAndDerivedTablesAreEmpty) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);

  EXPECT_EQ(m->mu, 2.3);
  EXPECT_EQ(m->sigma, 1);
  EXPECT_EQ(m->KK, 20);
  EXPECT_EQ(m->s, 13);
  EXPECT_EQ(m->alpha, 0.2);
  // The ten-digit pi that the density is defined with, not the full double.
  EXPECT_EQ(m->pi, 3.141592654);
  EXPECT_NE(m->pi, M_PI);
  EXPECT_EQ(m->h, 0.005);
  EXPECT_EQ(m->h, 1.0 / 200);
  EXPECT_EQ(m->minX, 0);
  EXPECT_EQ(m->maxX, 1);
  EXPECT_EQ(m->saveCount, 10000);
  EXPECT_EQ(m->fileName, "mydata.txt");
  EXPECT_EQ(m->colorIndex, 11);
  EXPECT_EQ(m->oneColor, 0);
  EXPECT_EQ(m->drawColor, 12);
  EXPECT_EQ(m->upInputMode, 0);
  EXPECT_EQ(m->mapChoice, "");

  for (int i = 1; i <= NN; ++i) EXPECT_EQ(m->alphaN(i), 0.2) << i;
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(m->c(i), 0.04) << i;
    EXPECT_EQ(m->d(i), 0.91) << i;
  }
  // Index 0 is never used, and 21..50 stay empty.
  for (int i : {0, 21, 35, 50}) {
    EXPECT_EQ(m->c(i), 0) << i;
    EXPECT_EQ(m->d(i), 0) << i;
  }

  // Nothing is derived before the first build.
  EXPECT_EQ(m->priceStep, 0);
  EXPECT_EQ(m->probMax, 0);
  EXPECT_EQ(m->densityMax, 0);
  EXPECT_EQ(m->initialValue, 0);
  EXPECT_EQ(m->currentValue, 0);
  EXPECT_EQ(m->iterations, 0);
  EXPECT_TRUE(AllZero(m->targetProb));
  EXPECT_TRUE(AllZero(m->transMatrix));
  EXPECT_TRUE(AllZero(m->upMatrix));
  EXPECT_TRUE(AllZero(m->downMatrix));
  EXPECT_TRUE(AllZero(m->probUp));
  EXPECT_TRUE(AllZero(m->empiricalDensity));
  EXPECT_TRUE(AllZero(m->upFirstBranch));
  EXPECT_TRUE(AllZero(m->downBranchWidth));

  // Every start of the program draws the same sequence.
  auto again = std::make_unique<ModelState>();
  SetStartValues(*again);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(m->random.Next(), again->random.Next()) << k;
}

// A tail of the rebuild starts where its caller has just written the inputs, and runs on to the
// end; the steps before it are not run again.
class RebuildTails : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildStartModel(m);
    m.s = 5;  // an input of step 1: only a whole rebuild may take it up
    for (int i = 1; i <= NN; ++i) m.alphaN(i) = i <= 100 ? 0.7 : 0.1;
  }
  // The share of cell j that the up (or down) map lays onto cell k, from points spread evenly
  // over cell j: the maps carry the chains they were last built from.
  double ShareOfCellSentTo(bool up, int j, int k) const {
    constexpr int kSamples = 4000;
    constexpr double h = 1.0 / NN;
    double share = 0;
    for (int q = 0; q < kSamples; ++q) {
      const double x = h * ((j - 1) + (q + 0.5) / kSamples);
      share += UnitCell(up ? UpMap(m, x) : DownMap(m, x)) == k ? 1.0 / kSamples : 0.0;
    }
    return share;
  }
  ModelState m;
};

TEST_F(RebuildTails, FromTheSplitKeepsTheChainAndTakesTheNewAlphaFunction) {
  const Grid<double, NN, NN> chain = m.transMatrix;
  const double oldUp = m.upMatrix(50, 51);
  RebuildModel(m, RebuildFrom::SplitUpDown);
  EXPECT_TRUE(m.transMatrix == chain);  // still the chain of s = 13
  EXPECT_EQ(m.probUp(50), 0.7 * m.upMass(50) + 0.3 * (1 - m.downMass(50)));
  EXPECT_EQ(m.probUp(150), 0.1 * m.upMass(150) + (1 - 0.1) * (1 - m.downMass(150)));
  // The up and down chains and the maps follow the new up probabilities.
  EXPECT_EQ(m.upMatrix(50, 51), chain(50, 51) / m.probUp(50));
  EXPECT_EQ(m.downMatrix(50, 49), chain(50, 49) / m.probDown(50));
  EXPECT_GT(std::abs(m.upMatrix(50, 51) - oldUp), 0.01);
  EXPECT_NEAR(ShareOfCellSentTo(true, 50, 51), m.upMatrix(50, 51), 1e-3);
  EXPECT_NEAR(ShareOfCellSentTo(false, 50, 49), m.downMatrix(50, 49), 1e-3);
}

TEST_F(RebuildTails, FromTheUpDownMatricesKeepsTheUpProbabilitiesAsWritten) {
  for (int i = 1; i <= NN; ++i) {
    m.probUp(i) = 0.6;
    m.probDown(i) = 0.4;
  }
  const Grid<double, NN, NN> chain = m.transMatrix;
  RebuildModel(m, RebuildFrom::UpDownMatrices);
  EXPECT_TRUE(m.transMatrix == chain);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(m.probUp(i), 0.6) << i;
  EXPECT_EQ(m.upMatrix(40, 41), chain(40, 41) / 0.6);
  EXPECT_EQ(m.downMatrix(40, 39), chain(40, 39) / 0.4);
  // The maps are built from those chains.
  EXPECT_NEAR(ShareOfCellSentTo(true, 40, 41), chain(40, 41) / 0.6, 1e-3);
  EXPECT_NEAR(ShareOfCellSentTo(false, 40, 39), chain(40, 39) / 0.4, 1e-3);
}

TEST_F(RebuildTails, TheWholeRebuildTakesUpEveryInput) {
  RebuildModel(m);
  for (int j = 7; j <= NN; ++j) EXPECT_EQ(m.transMatrix(1, j), 0) << j;  // the band of s = 5
  EXPECT_GT(m.transMatrix(1, 6), 0);
  // The split takes the new alpha function, and the maps carry the narrower band.
  EXPECT_EQ(m.probUp(50), 0.7 * m.upMass(50) + (1 - 0.7) * (1 - m.downMass(50)));
  EXPECT_EQ(m.upMatrix(50, 55), m.transMatrix(50, 55) / m.probUp(50));
  EXPECT_NEAR(ShareOfCellSentTo(true, 50, 55), m.upMatrix(50, 55), 1e-3);
  EXPECT_GT(ShareOfCellSentTo(true, 50, 55), 0);
  EXPECT_EQ(ShareOfCellSentTo(true, 50, 56), 0);
  EXPECT_EQ(ShareOfCellSentTo(false, 50, 44), 0);
}

// Two states are equal when every field is, whatever its kind; a change of any one shows in
// the failure message under that field's name alone.
TEST(ModelStateEquality, EveryKindOfFieldCountsAndIsNamedWhenItDiffers) {
  const auto built = testing::BuiltStartModel();
  const struct {
    const char* field;
    std::function<void(ModelState&)> change;
  } cases[] = {
      {"mu", [](ModelState& m) { m.mu = 2.4; }},
      {"maxY", [](ModelState& m) { m.maxY = 1e-300; }},
      {"s", [](ModelState& m) { m.s = 12; }},
      {"alphaInputMode", [](ModelState& m) { m.alphaInputMode = 1; }},
      {"fileName", [](ModelState& m) { m.fileName += "x"; }},
      {"mapChoice", [](ModelState& m) { m.mapChoice = "up"; }},
      {"targetProb", [](ModelState& m) { m.targetProb(NN) = std::nextafter(m.targetProb(NN), 1.0); }},
      {"c", [](ModelState& m) { m.c(0) = 1; }},
      {"downLastBranch", [](ModelState& m) { m.downLastBranch(1) += 1; }},
      {"transMatrix", [](ModelState& m) { m.transMatrix(NN, NN) = std::nextafter(m.transMatrix(NN, NN), 2.0); }},
      {"downBranchWidth", [](ModelState& m) { m.downBranchWidth(NN, 2 * NN) += 1; }},
      {"upIndex", [](ModelState& m) { m.upIndex.buckets.back() ^= 1; }},
      {"downIndex", [](ModelState& m) { m.downIndex.cells[NN].last += 1; }},
      {"random", [](ModelState& m) { m.random.Next(); }},
  };
  EXPECT_TRUE(testing::SameState(*std::make_unique<ModelState>(*built), *built));
  for (const auto& c : cases) {
    auto changed = std::make_unique<ModelState>(*built);
    c.change(*changed);
    const ::testing::AssertionResult same = testing::SameState(*changed, *built);
    EXPECT_FALSE(same) << c.field;
    const std::vector<std::string> fields = testing::DifferingFields(*changed, *built);
    ASSERT_EQ(fields.size(), 1u) << c.field << ": " << same.message();
    EXPECT_EQ(fields[0].rfind(std::string(c.field) + ": ", 0), 0u) << fields[0];
    EXPECT_NE(std::string(same.message()).find(fields[0]), std::string::npos) << same.message();
  }
}

// Numbers compare as numbers: -0 equals 0, and a NaN is unequal even to itself.
TEST(ModelStateEquality, NumbersCompareAsNumbers) {
  const auto a = testing::BuiltStartModel();
  auto b = std::make_unique<ModelState>(*a);
  b->minX = -0.0;
  b->alphaN(7) = -0.0 * a->alphaN(7);
  a->alphaN(7) = 0;
  EXPECT_TRUE(*a == *b);
  a->alpha = b->alpha = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(*a == *b);
  EXPECT_EQ(testing::DifferingFields(*a, *b), std::vector<std::string>{"alpha: nan vs nan"});
}

// A table's message gives its first differing entry, with every digit, and how many differ.
TEST(ModelStateEquality, TheMessageShowsTheFirstDifferenceOfATable) {
  const auto a = testing::BuiltStartModel();
  auto b = std::make_unique<ModelState>(*a);
  b->probUp(3) = 0.5;
  b->probUp(9) = 0.25;
  b->upMatrix(4, 5) = 0.125;
  const auto digits = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  EXPECT_EQ(testing::DifferingFields(*a, *b),
            (std::vector<std::string>{"upMatrix: (4,5) " + digits(a->upMatrix(4, 5)) + " vs 0.125",
                                      "probUp: (3) " + digits(a->probUp(3)) + " vs 0.5, 2 entries in all"}));
}

// Comparing all but some fields: the ones named are passed over, every other one counts, and a
// name that is no field fails the test rather than compare less than it says.
TEST(ModelStateEquality, AllButTheNamedFieldsCount) {
  const auto a = testing::BuiltStartModel();
  auto b = std::make_unique<ModelState>(*a);
  b->currentValue = 3;
  b->random.Next();
  EXPECT_TRUE(testing::SameExcept(*a, *b, {"currentValue", "random"}));
  EXPECT_FALSE(testing::SameExcept(*a, *b, {"currentValue"}));
  b->downMatrix(NN, NN - 1) += 0.5;
  EXPECT_FALSE(testing::SameExcept(*a, *b, {"currentValue", "random"}));
  EXPECT_NONFATAL_FAILURE(testing::SameExcept(*a, *a, {"currentPrice"}), "currentPrice is no field of ModelState");
}

}  // namespace
}  // namespace pricemaps
