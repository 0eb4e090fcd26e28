// The communicating classes of hand-made chains whose structure is known, and of the model's own
// chain; and the stationary law that a single recurrent class has.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <memory>
#include <vector>

#include "analysis/chain_classes.h"
#include "analysis/model_chain.h"
#include "analysis/stationary_law.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps::analysis {
namespace {

// 0 -> 1 -> 2 -> 0 (period 3, closed); 3 <-> 4 (period 2, closed); 5 and 6 transient, 5 <-> 6
// with a self-loop on 5 (period 1); 7 transient with no cycle, leading into 5 and 8; 8 absorbing;
// 9 an all-zero row that 7 also steps into; 10 all zero and never entered.
Eigen::MatrixXd HandMade() {
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(11, 11);
  P(0, 1) = 1;
  P(1, 2) = 1;
  P(2, 0) = 1;
  P(3, 4) = 1;
  P(4, 3) = 1;
  P(5, 5) = 0.2;
  P(5, 6) = 0.5;
  P(5, 0) = 0.3;
  P(6, 5) = 0.6;
  P(6, 3) = 0.4;
  P(7, 5) = 0.5;
  P(7, 8) = 0.25;
  P(7, 9) = 0.25;
  P(8, 8) = 1;
  return P;
}

TEST(ChainClasses, HandMadeChainHasItsKnownStructure) {
  const ChainStructure structure = StructureOf(HandMade());
  struct Expected {
    std::vector<int> states;
    bool recurrent;
    int period;
  };
  const std::vector<Expected> expected{
      {{0, 1, 2}, true, 3}, {{3, 4}, true, 2}, {{5, 6}, false, 1}, {{7}, false, 0}, {{8}, true, 1}};
  ASSERT_EQ(structure.classes.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(structure.classes[k].states, expected[k].states) << k;
    EXPECT_EQ(structure.classes[k].recurrent, expected[k].recurrent) << k;
    EXPECT_EQ(structure.classes[k].period, expected[k].period) << k;
    for (int i : expected[k].states) EXPECT_EQ(structure.classOf[static_cast<std::size_t>(i)], static_cast<int>(k));
  }
  EXPECT_EQ(structure.role[9], StateRole::NeverLeft);
  EXPECT_EQ(structure.role[10], StateRole::Unvisited);
  EXPECT_EQ(structure.classOf[9], -1);
  EXPECT_EQ(structure.classOf[10], -1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(structure.absorbing[static_cast<std::size_t>(i)], i == 8) << i;
}

TEST(ChainClasses, ModelChainIsOneAperiodicRecurrentClass) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  const ChainStructure structure = StructureOf(ModelChain(*m));
  ASSERT_EQ(structure.classes.size(), 1u);
  EXPECT_EQ(structure.classes[0].states.size(), 200u);
  EXPECT_TRUE(structure.classes[0].recurrent);
  EXPECT_EQ(structure.classes[0].period, 1);
  for (bool absorbing : structure.absorbing) EXPECT_FALSE(absorbing);
}

TEST(StationaryLaw, OfTheModelsChainIsItsTargetLawAndOfAReducibleChainNone) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->sigma = 0.3;  // a narrow law: its far cells are tiny, and must keep their digits
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  const StationaryLaw stationary = StationaryLawOf(ModelChain(*m));
  ASSERT_TRUE(stationary.law);
  for (int k = 0; k < 200; ++k) {
    EXPECT_NEAR((*stationary.law)(k), m->targetProb(k + 1), 1e-12 * m->targetProb(k + 1)) << k;
  }
  // The hand-made chain has three recurrent classes and so no one stationary law.
  const StationaryLaw several = StationaryLawOf(HandMade());
  EXPECT_FALSE(several.law);
  EXPECT_EQ(several.recurrentClasses.size(), 3u);
  // A transient state has probability 0.
  Eigen::MatrixXd P(3, 3);
  P << 0.5, 0.5, 0, 0, 0.25, 0.75, 0, 0.5, 0.5;
  const StationaryLaw one = StationaryLawOf(P);
  ASSERT_TRUE(one.law);
  EXPECT_EQ((*one.law)(0), 0);
  EXPECT_NEAR((*one.law)(1), 0.4, 1e-15);
  EXPECT_NEAR((*one.law)(2), 0.6, 1e-15);
}

}  // namespace
}  // namespace pricemaps::analysis
