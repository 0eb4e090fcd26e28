// A drawn function reaches the simulation: the price modelling window's paths are those of the
// random map with the drawn up probability, the empirical density stays the target law (the up
// and the down chain always mix back into the n-band chain), and "Save" writes the drawn alphaN,
// which loading the file reads back.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "maps/map_evaluation.h"
#include "support/window_test.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

// The last price of a path of 999 steps from initialValue, as the price modelling window steps it.
double PathEnd(ModelState& m) {
  double x = StartPoint(m, m.initialValue);
  for (int i = 2; i <= 1000; ++i) x = RandomStep(m, x);
  return m.KK * x;
}

// Half the sum of |counted share − target probability| over the cells.
double DistanceFromTarget(const ModelState& m) {
  double total = 0;
  for (int i = 1; i <= NN; ++i) total = total + m.empiricalDensity(i);
  double distance = 0;
  for (int i = 1; i <= NN; ++i) {
    distance = distance + std::abs(m.empiricalDensity(i) / total - m.targetProb(i));
  }
  return distance / 2;
}

using DrawnFunctionSimulation = BuiltModelTest;

TEST_F(DrawnFunctionSimulation, PathsFollowTheDrawnUpProbabilityAndTheLawStays) {
  const auto before = std::make_unique<ModelState>(state);
  Form6& up = Open<Form6>();
  Click(up.Command1);
  Click(up.Command4);
  // The up probability at its largest up to the middle, at its smallest beyond.
  up.Picture1MouseDown(Qt::LeftButton, 9.9f, 1.005f);
  up.Picture1MouseDown(Qt::LeftButton, 10.1f, -0.005f);
  Click(up.Command5);
  ASSERT_EQ(state.probUp(50), 1 - state.downMass(50));
  ASSERT_EQ(state.probUp(150), state.upMass(150));

  Form4& prices = Open<Form4>();
  const auto drawn = std::make_unique<ModelState>(state);
  before->random = state.random;
  Click(prices.Command1);
  EXPECT_EQ(state.currentValue, PathEnd(*drawn)) << "the path of the drawn random map";
  EXPECT_NE(state.currentValue, PathEnd(*before)) << "not that of the map before the drawing";

  Click(prices.Command6);
  EXPECT_LT(DistanceFromTarget(state), 0.03);
}

TEST_F(DrawnFunctionSimulation, SaveWritesTheDrawnAlphaAndALoadReadsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Form9& alpha = Open<Form9>();
  Click(alpha.Command4);
  alpha.Picture1MouseDown(Qt::LeftButton, 0, 0.9f);
  alpha.Picture1MouseDown(Qt::LeftButton, 20, 0.1f);
  Click(alpha.Command5);
  Table<double, 1, NN> drawnAlpha = state.alphaN;
  EXPECT_NEAR(drawnAlpha(1), 0.9 - 0.8 * 0.0025, 1e-7);

  Form4& prices = Open<Form4>();
  TypeInto(prices.Text4, dir.filePath("drawn.txt"));
  Click(prices.Command4);
  ASSERT_EQ(prices.Label6->text(), "Saved");
  windows.Close<Form9>();
  Click(prices.Command3);  // back to the lognormal window
  Form2& start = *windows.Find<Form2>();
  for (int i = 1; i <= NN; ++i) state.alphaN(i) = 0.5;
  TypeInto(start.Text4, dir.filePath("drawn.txt"));
  Click(start.Command3);
  for (int i = 1; i <= NN; ++i) {
    ASSERT_NEAR(state.alphaN(i), drawnAlpha(i), 1e-14) << i;
  }
  EXPECT_NE(state.alphaN(1), state.alphaN(200));
}

}  // namespace
}  // namespace pricemaps::ui::testing
