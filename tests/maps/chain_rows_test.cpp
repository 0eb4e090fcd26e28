// Every input the rules accept gives chains whose rows are probabilities and maps of [0, 1] into
// itself: the inputs found by attack, and a seeded sweep of random inputs within the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/input_rules.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

// The first fault of a matrix's rows, or "" when every row holds entries in [0, 1] summing to 1
// within 1e-12.
std::string RowFault(const Grid<double, NN, NN>& M) {
  for (int k = 1; k <= NN; ++k) {
    double row = 0;
    for (int j = 1; j <= NN; ++j) {
      const double p = M(k, j);
      if (!(p >= 0 && p <= 1)) return "entry " + std::to_string(k) + "," + std::to_string(j) + " = " + std::to_string(p);
      row += p;
    }
    if (!(std::fabs(row - 1) <= 1e-12)) return "row " + std::to_string(k) + " sums to " + std::to_string(row);
  }
  return {};
}

// The first point of a fine grid of [0, 1] (cell ends and points within cells) that a map sends
// outside [0, 1], or "".
std::string MapFault(const ModelState& m) {
  for (int k = 0; k <= 4000; ++k) {
    const double x = k / 4000.0;
    const double up = UpMap(m, x);
    const double down = DownMap(m, x);
    if (!(up >= 0 && up <= 1)) return "UpMap(" + std::to_string(x) + ") = " + std::to_string(up);
    if (!(down >= 0 && down <= 1)) return "DownMap(" + std::to_string(x) + ") = " + std::to_string(down);
  }
  return {};
}

void ExpectSoundModel(const ModelState& m, const std::string& what) {
  EXPECT_EQ(RowFault(m.transMatrix), "") << what << ": transMatrix";
  EXPECT_EQ(RowFault(m.upMatrix), "") << what << ": upMatrix";
  EXPECT_EQ(RowFault(m.downMatrix), "") << what << ": downMatrix";
  EXPECT_EQ(MapFault(m), "") << what;
}

std::unique_ptr<ModelState> StartModel() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  return m;
}

void SetAlpha(ModelState& m, double alpha) {
  ASSERT_TRUE(CheckAlpha(alpha)) << alpha;
  m.alpha = alpha;
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = alpha;
}

// With a tiny alpha, 1 - probUp keeps none of the digits of a tiny down mass: state 2 of this
// law has a down mass of 1.6e-16 and 1 - probUp gives 1.1e-16, so the down row divided by it held
// 1.44 and -0.44.
TEST(ChainRows, DownMassBelowWhatOneLessProbUpCanHoldGivesAProbabilityRow) {
  auto m = StartModel();
  m->sigma = 0.3;
  SetAlpha(*m, 1e-300);
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  ASSERT_LT(m->probDown(2), m->downMass(2));  // the lost digits the row must survive
  ExpectSoundModel(*m, "alpha 1e-300, sigma 0.3");
  // The down row of state 2 then moves to state 1 for sure.
  EXPECT_EQ(m->downMatrix(2, 1), 1.0);
  EXPECT_EQ(m->downMatrix(2, 2), 0.0);
}

// Where nothing lost its digits, each row is the chain's row divided by the state's probability,
// to the last bit: the default model is built as it always was.
TEST(ChainRows, DefaultRowsAreTheChainDividedByTheProbabilities) {
  auto m = StartModel();
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  for (int i = 1; i <= NN - 1; ++i) {
    double sum = 0;
    for (int j = i + 1; j <= NN; ++j) {
      ASSERT_EQ(m->upMatrix(i, j), m->transMatrix(i, j) / m->probUp(i)) << i << "," << j;
      sum = sum + m->upMatrix(i, j);
    }
    ASSERT_EQ(m->upMatrix(i, i), 1 - sum) << i;
  }
  for (int i = 2; i <= NN; ++i) {
    double sum = 0;
    for (int j = 1; j <= i - 1; ++j) {
      ASSERT_EQ(m->downMatrix(i, j), m->transMatrix(i, j) / m->probDown(i)) << i << "," << j;
      sum = sum + m->downMatrix(i, j);
    }
    ASSERT_EQ(m->downMatrix(i, i), 1 - sum) << i;
  }
  ExpectSoundModel(*m, "defaults");
}

// A value drawn toward the edges of a rule as often as from within it.
class EdgeDraws {
 public:
  explicit EdgeDraws(std::uint32_t seed) : random_(seed) {}
  double Uniform(double low, double high) {
    return low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random_);
  }
  int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Strictly between 0 and 1, a third of the time within a rounding of either end.
  double Fraction() {
    switch (Whole(0, 5)) {
      case 0: return std::pow(10.0, -Uniform(1, 300));
      case 1: return 1 - std::pow(10.0, -Uniform(1, 15.9));
      default: return Uniform(0.001, 0.999);
    }
  }

 private:
  std::mt19937 random_;
};

// Random inputs within the rules of the parameter windows: about 1 set in 100 used to give a
// chain row with entries far outside [0, 1].
TEST(ChainRows, RandomInputsWithinTheRulesGiveProbabilityRows) {
  constexpr std::uint32_t kSeed = 20261222;
  constexpr int kSets = 150;
  EdgeDraws draw(kSeed);
  int built = 0;
  for (int set = 0; set < kSets; ++set) {
    auto m = StartModel();
    m->mu = draw.Uniform(-2, 8);
    m->sigma = draw.Whole(0, 3) == 0 ? draw.Fraction() : draw.Uniform(0.05, 4);
    m->KK = draw.Uniform(1, 500);
    m->s = draw.Whole(1, kMaxS);
    for (int i = 1; i <= kMaxS; ++i) m->c(i) = 0;
    // Coefficients typed one by one as the c rule lets them in; some sets go right to the edge.
    for (int i = 1; i <= m->s; ++i) {
      const double room = 1 - CoefficientSum(*m, m->s);
      const double v = draw.Whole(0, 3) == 0 ? room * (1 - draw.Fraction() * 1e-3) : room * draw.Uniform(0, 0.3);
      if (CheckC(*m, i, v)) m->c(i) = v;
    }
    for (int i = 1; i <= m->s; ++i) m->d(i) = draw.Fraction();
    SetAlpha(*m, draw.Fraction());
    if (draw.Whole(0, 3) == 0) {
      for (int i = 1; i <= NN; ++i) m->alphaN(i) = draw.Whole(0, 2) / 2.0;  // drawn: 0, 1/2 or 1
    }
    if (!BuildTargetDistribution(*m)) continue;  // a law the lognormal window refuses
    ++built;
    RebuildModel(*m);
    ExpectSoundModel(*m, "seed " + std::to_string(kSeed) + ", set " + std::to_string(set));
    if (HasFailure()) break;
  }
  EXPECT_GT(built, kSets / 2);
}

}  // namespace
}  // namespace pricemaps
