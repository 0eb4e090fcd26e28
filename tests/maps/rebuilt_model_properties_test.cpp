// Properties that every rebuilt model has, whatever its law and coefficients: the three chains are
// probability matrices, the n-band chain keeps the target law, the two chains mix back into it,
// and the maps send the unit interval into itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

constexpr double kCellWidth = 1.0 / 200.0;

struct ParameterSet {
  const char* name;
  double mu, sigma, KK;
  int s;
  double (*c)(int i);
  double (*d)(int i);
  double (*alphaN)(int i);
};

double C004(int) { return 0.04; }
double C12OverI(int i) { return 0.12 / i; }
double C0199(int) { return 0.0199; }  // 50 of them sum to 0.995
double C0769(int) { return 0.0769; }  // 13 of them sum to 0.9997
double C001(int) { return 0.01; }
double C0035(int) { return 0.035; }  // 25 of them sum to 0.875
double C03(int) { return 0.3; }
double D091(int) { return 0.91; }
double D05(int) { return 0.5; }
double D095(int) { return 0.95; }
double D099(int) { return 0.99; }
double DAlternating(int i) { return i % 2 ? 0.2 : 0.95; }
double Alpha02(int) { return 0.2; }
double Alpha0(int) { return 0; }
double Alpha1(int) { return 1; }
double AlphaRamp(int i) { return (i - 1) / 199.0; }

const ParameterSet kSets[] = {
    {"Defaults", 2.3, 1, 20, 13, C004, D091, Alpha02},
    {"HalfWidthOne", 2.3, 1, 20, 1, C03, D091, Alpha02},
    {"HalfWidthFiftyCSumNearOne", 2.3, 1, 20, 50, C0199, D095, Alpha02},
    {"HalfWidthThirteenCSumNearOne", 2.3, 1, 20, 13, C0769, D099, Alpha02},
    {"UnevenCoefficientsAndAlphaRamp", 2.3, 1, 20, 13, C12OverI, DAlternating, AlphaRamp},
    {"SteepLaw", 1, 0.2, 20, 13, C004, D05, Alpha02},
    {"FlatLaw", 3, 3, 20, 25, C0035, D091, Alpha02},
    {"NarrowFlooredLaw", 2.3, 0.02, 20, 13, C004, D091, Alpha02},
    {"FarOffFlooredLaw", 37, 1, 20, 20, C004, D091, Alpha02},
    {"AlphaZero", 2.3, 1, 20, 13, C004, D091, Alpha0},
    {"AlphaOne", 2.3, 1, 20, 13, C004, D091, Alpha1},
    {"WideRangeHalfWidthFifty", 5, 0.5, 1000, 50, C001, DAlternating, AlphaRamp},
};

class RebuiltModel : public ::testing::TestWithParam<ParameterSet> {
 protected:
  void SetUp() override {
    const ParameterSet& p = GetParam();
    m = std::make_unique<ModelState>();
    SetStartValues(*m);
    m->mu = p.mu;
    m->sigma = p.sigma;
    m->KK = p.KK;
    m->s = p.s;
    for (int i = 1; i <= kMaxS; ++i) {
      m->c(i) = i <= p.s ? p.c(i) : 0;
      m->d(i) = i <= p.s ? p.d(i) : 0;
    }
    for (int i = 1; i <= NN; ++i) m->alphaN(i) = p.alphaN(i);
    ASSERT_TRUE(BuildTargetDistribution(*m));
    RebuildModel(*m);
  }
  std::unique_ptr<ModelState> m;
};

void ExpectProbabilityMatrix(const Grid<double, NN, NN>& M, const char* what) {
  for (int k = 1; k <= NN; ++k) {
    double row = 0;
    for (int j = 1; j <= NN; ++j) {
      const double p = M(k, j);
      ASSERT_TRUE(std::isfinite(p)) << what << " " << k << "," << j;
      // Only a diagonal entry may come out a rounding below 0: one that is 0 in exact arithmetic,
      // or one whose row has almost all its mass on one side (with d near 1 the free mass of a
      // row shrinks geometrically along a steep law).
      EXPECT_GE(p, k == j ? -1e-13 : 0.0) << what << " " << k << "," << j;
      EXPECT_LE(p, 1.0) << what << " " << k << "," << j;
      row += p;
    }
    EXPECT_NEAR(row, 1.0, 1e-12) << what << " row " << k;
  }
}

TEST_P(RebuiltModel, ChainsAreProbabilityMatrices) {
  ExpectProbabilityMatrix(m->transMatrix, "transMatrix");
  ExpectProbabilityMatrix(m->upMatrix, "upMatrix");
  ExpectProbabilityMatrix(m->downMatrix, "downMatrix");
}

TEST_P(RebuiltModel, TargetLawIsInDetailedBalanceAndStationary) {
  const auto& P = m->transMatrix;
  const auto& pi = m->targetProb;
  for (int k = 1; k <= NN; ++k) {
    for (int j = k + 1; j <= NN; ++j) {
      const double forth = pi(k) * P(k, j);
      const double back = pi(j) * P(j, k);
      EXPECT_LE(std::abs(forth - back), 1e-12 * std::max(forth, back)) << k << "," << j;
    }
  }
  for (int j = 1; j <= NN; ++j) {
    long double flow = 0;
    for (int k = 1; k <= NN; ++k) flow += static_cast<long double>(pi(k)) * P(k, j);
    EXPECT_LE(std::abs(static_cast<double>(flow) - pi(j)), 1e-12 * pi(j)) << "column " << j;
  }
}

TEST_P(RebuiltModel, UpAndDownChainsMixBackIntoTheChain) {
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) {
      const double mixed = m->probUp(i) * m->upMatrix(i, j) + m->probDown(i) * m->downMatrix(i, j);
      EXPECT_NEAR(mixed, m->transMatrix(i, j), 1e-12) << i << "," << j;
    }
  }
}

// Over a dense grid of [0, 1]: both maps stay in [0, 1], the up map never leaves for a lower
// cell and the down map never for a higher one.
TEST_P(RebuiltModel, MapsSendTheUnitIntervalIntoItself) {
  constexpr int kPoints = 20000;
  for (int q = 0; q <= kPoints; ++q) {
    const double x = static_cast<double>(q) / kPoints;
    const int cell = UnitCell(x);
    const double up = UpMap(*m, x);
    const double down = DownMap(*m, x);
    ASSERT_GE(up, 0) << x;
    ASSERT_LE(up, 1) << x;
    ASSERT_GE(down, 0) << x;
    ASSERT_LE(down, 1) << x;
    ASSERT_GE(up, kCellWidth * (cell - 1) - 1e-12) << x;
    ASSERT_LE(down, kCellWidth * cell + 1e-12) << x;
  }
}

TEST_P(RebuiltModel, RebuildingWithUnchangedInputsChangesNothing) {
  const auto first = std::make_unique<ModelState>(*m);
  RebuildModel(*m);
  EXPECT_TRUE(m->transMatrix == first->transMatrix);
  EXPECT_TRUE(m->upMass == first->upMass);
  EXPECT_TRUE(m->downMass == first->downMass);
  EXPECT_TRUE(m->probUp == first->probUp);
  EXPECT_TRUE(m->probDown == first->probDown);
  EXPECT_TRUE(m->upMatrix == first->upMatrix);
  EXPECT_TRUE(m->downMatrix == first->downMatrix);
  EXPECT_TRUE(m->upBranchWidth == first->upBranchWidth);
  EXPECT_TRUE(m->downBranchWidth == first->downBranchWidth);
  EXPECT_TRUE(m->upFirstBranch == first->upFirstBranch);
  EXPECT_TRUE(m->downLastBranch == first->downLastBranch);
  // The tails give the same as the whole chain when their inputs are unchanged.
  RebuildModel(*m, RebuildFrom::SplitUpDown);
  RebuildModel(*m, RebuildFrom::UpDownMatrices);
  EXPECT_TRUE(m->upMatrix == first->upMatrix);
  EXPECT_TRUE(m->downBranchWidth == first->downBranchWidth);
}

// A hand-drawn up probability may leave its admissible range (some diagonals then turn
// negative, some rows hold more than their cell); the maps still send [0, 1] into itself.
TEST_P(RebuiltModel, UpProbabilityOutsideItsRangeStillGivesMapsOfTheInterval) {
  for (int i = 1; i <= NN; ++i) {
    switch (i % 3) {
      case 0: m->probUp(i) = 0.5 * m->upMass(i); break;          // below the smallest
      case 1: m->probUp(i) = 1.2; break;                         // above 1
      default: m->probUp(i) = 1 - 0.5 * m->downMass(i); break;   // above the largest
    }
    m->probDown(i) = 1 - m->probUp(i);
  }
  RebuildModel(*m, RebuildFrom::UpDownMatrices);
  for (int q = 0; q <= 20000; ++q) {
    const double x = q / 20000.0;
    const double up = UpMap(*m, x);
    const double down = DownMap(*m, x);
    ASSERT_TRUE(up >= 0 && up <= 1) << x << " -> " << up;
    ASSERT_TRUE(down >= 0 && down <= 1) << x << " -> " << down;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, RebuiltModel, ::testing::ValuesIn(kSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps
