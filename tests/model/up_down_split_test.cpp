#include "model/up_down_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "model/target_distribution.h"
#include "model/transition_matrix.h"
#include "support/non_finite.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;
using pricemaps::testing::kInf;

class UpDownSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStartValues(m);
    ASSERT_TRUE(BuildTargetDistribution(m));
    BuildTransitionMatrix(m);
  }
  void Split() {
    SplitUpDown(m);
    BuildUpDownMatrices(m);
  }
  void SetAlpha(double a) {
    for (int i = 1; i <= NN; ++i) m.alphaN(i) = a;
  }
  ModelState m;
};

TEST_F(UpDownSplit, DefaultSplitMatchesKnownFigures) {
  Split();
  EXPECT_NEAR(m.upMass(1), 0.52, 1e-15);
  EXPECT_EQ(m.downMass(1), 0);
  EXPECT_EQ(m.upMass(NN), 0);
  EXPECT_NEAR(m.probUp(1), 0.904, 1e-15);
  EXPECT_NEAR(m.probUp(200), 0.51538, 0.000005);
  EXPECT_NEAR(m.probUp(200), 0.8 * m.transMatrix(200, 200), 1e-15);
  EXPECT_NEAR(m.probUp(100), 0.58015, 0.000005);
  for (int i = 1; i <= NN; ++i) {
    EXPECT_EQ(m.probDown(i), 1 - m.probUp(i));
    // The admissible range of the up probability.
    EXPECT_LE(m.upMass(i), m.probUp(i));
    EXPECT_LE(m.probUp(i), 1 - m.downMass(i));
  }
}

// alpha = 1 takes the smallest up probability: the up chain then never stays where it is.
// alpha = 0 takes the largest: the down chain never stays.
TEST_F(UpDownSplit, AlphaAtTheEndsOfItsRangeEmptiesOneDiagonal) {
  SetAlpha(1);
  Split();
  for (int i = 1; i <= NN - 1; ++i) {
    EXPECT_EQ(m.probUp(i), m.upMass(i)) << i;
    EXPECT_NEAR(m.upMatrix(i, i), 0, 1e-13) << i;
  }
  SetAlpha(0);
  Split();
  for (int i = 2; i <= NN; ++i) {
    EXPECT_EQ(m.probUp(i), 1 - m.downMass(i)) << i;
    EXPECT_NEAR(m.downMatrix(i, i), 0, 1e-13) << i;
  }
}

TEST_F(UpDownSplit, EndRowsAreFixedWhateverTheInputs) {
  SplitUpDown(m);
  m.probUp(NN) = 0.3;
  m.probDown(NN) = 0.7;
  m.probUp(1) = 1;
  m.probDown(1) = 0;
  m.transMatrix(NN, NN) = 5;
  m.transMatrix(1, 1) = -2;
  BuildUpDownMatrices(m);
  for (int j = 1; j <= NN; ++j) {
    EXPECT_EQ(m.upMatrix(NN, j), j == NN ? 1.0 : 0.0) << j;
    EXPECT_EQ(m.downMatrix(1, j), j == 1 ? 1.0 : 0.0) << j;
  }
}

TEST_F(UpDownSplit, EarlierMatricesLeaveNothingBehind) {
  Split();
  auto clean = std::make_unique<ModelState>(m);
  m.upMatrix.Fill(7);
  m.downMatrix.Fill(-7);
  BuildUpDownMatrices(m);
  EXPECT_TRUE(m.upMatrix == clean->upMatrix);
  EXPECT_TRUE(m.downMatrix == clean->downMatrix);
}

// A chain that a state can never choose, or whose probability is not a usable number, gets the
// identity row in that state; the other chain's row is still exact.
TEST_F(UpDownSplit, UnusableProbabilitiesGiveIdentityRows) {
  const double unusable[] = {0, -0.25, kNaN, kInf, -kInf, 1e-320};
  const int i = 50;
  for (double p : unusable) {
    SplitUpDown(m);
    m.probUp(i) = p;
    m.probDown(i + 1) = p;
    m.probUp(i + 1) = 1 - p;
    BuildUpDownMatrices(m);
    for (int j = 1; j <= NN; ++j) {
      EXPECT_EQ(m.upMatrix(i, j), j == i ? 1.0 : 0.0) << "probUp " << p << " column " << j;
      EXPECT_EQ(m.downMatrix(i + 1, j), j == i + 1 ? 1.0 : 0.0)
          << "probDown " << p << " column " << j;
    }
  }
  // Up for sure: the up row is the chain's own row, the down row the identity.
  SplitUpDown(m);
  m.probUp(i) = 1;
  m.probDown(i) = 0;
  BuildUpDownMatrices(m);
  for (int j = i + 1; j <= NN; ++j) EXPECT_EQ(m.upMatrix(i, j), m.transMatrix(i, j));
  EXPECT_NEAR(m.upMatrix(i, i), 1 - m.upMass(i), 1e-15);
  for (int j = 1; j <= NN; ++j) EXPECT_EQ(m.downMatrix(i, j), j == i ? 1.0 : 0.0);
}

// No up moves at all (every c = 0) together with alpha = 1: no state ever chooses the up chain
// and every row of every matrix is the identity row.
TEST_F(UpDownSplit, ChainWithoutMovesAndAlphaOneStaysFinite) {
  for (int i = 1; i <= kMaxS; ++i) m.c(i) = 0;
  BuildTransitionMatrix(m);
  SetAlpha(1);
  Split();
  for (int i = 1; i <= NN; ++i) {
    EXPECT_EQ(m.probUp(i), 0);
    for (int j = 1; j <= NN; ++j) {
      const double identity = i == j ? 1.0 : 0.0;
      EXPECT_EQ(m.upMatrix(i, j), identity) << i << "," << j;
      EXPECT_EQ(m.downMatrix(i, j), identity) << i << "," << j;
    }
  }
}

}  // namespace
}  // namespace pricemaps
