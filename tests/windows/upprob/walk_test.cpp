// One user's walk through the up-probability design: from the lognormal window through the
// parameters and the map graphs to the up-probability window, into the alpha-function window and
// back, and on to the price modelling window with what was drawn.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>

#include "plots/up_probability_plot.h"
#include "support/window_test.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

using UpProbabilityWalk = WindowTest;

TEST_F(UpProbabilityWalk, FromTheTargetLawToTheDrawnFunctionsAndOnToThePrices) {
  Form2& f2 = Open<Form2>();
  Click(f2.Command2);
  ASSERT_TRUE(windows.IsShown<Form1>());
  Form1& f1 = *windows.Find<Form1>();
  TypeInto(f1.Text1, "6");
  Click(f1.Command1);
  ASSERT_TRUE(windows.IsShown<Form3>());
  Form3& f3 = *windows.Find<Form3>();

  // "Draw "up" probability" opens the up-probability window; the map graphs stay open.
  Click(f3.Command3);
  ASSERT_TRUE(windows.IsShown<Form6>());
  EXPECT_TRUE(windows.IsShown<Form3>());
  Form6& f6 = *windows.Find<Form6>();
  EXPECT_EQ(f6.Text1->text(), "0.2");
  Click(f6.Command1);
  EXPECT_EQ(f6.Picture1->LineCount(), 5 + 3 * plots::kUpProbabilityPieces);
  Click(f6.Command4);
  EXPECT_TRUE(windows.IsShown<Form7>());

  // Into the alpha-function window: a falling alpha, calculated, and shown in the up-probability
  // window by its "Draw".
  Click(f6.Command6);
  ASSERT_TRUE(windows.IsShown<Form9>());
  Form9& f9 = *windows.Find<Form9>();
  Click(f9.Command4);
  EXPECT_TRUE(windows.IsShown<Form10>());
  f9.Picture1MouseDown(Qt::LeftButton, 0, 1);
  f9.Picture1MouseDown(Qt::LeftButton, 20, 0);
  Click(f9.Command5);
  EXPECT_EQ(state.alphaInputMode, 0);
  EXPECT_NEAR(state.alphaN(1), 0.9975, 1e-7);
  EXPECT_NEAR(state.alphaN(200), 0.0025, 1e-7);
  Click(f9.Command1);
  EXPECT_EQ(f6.Picture1->LineCount(), 5 + 3 * plots::kUpProbabilityPieces);
  Click(f9.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form9>());
  EXPECT_FALSE(windows.IsLoaded<Form10>());

  // Back in the up-probability window, still in input mode: a drawn up probability on top.
  ASSERT_TRUE(windows.IsShown<Form6>());
  EXPECT_EQ(state.upInputMode, 1);
  f6.Picture1MouseDown(Qt::LeftButton, 10, 0.5f);
  Click(f6.Command5);
  for (int i = 1; i <= NN; ++i) {
    ASSERT_EQ(state.probUp(i), std::clamp(0.5, state.upMass(i), 1 - state.downMass(i))) << i;
  }
  Click(f6.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form6>());
  EXPECT_FALSE(windows.IsLoaded<Form7>());

  // The map graphs go on to the price modelling window, whose paths use the drawn function.
  ASSERT_TRUE(windows.IsShown<Form3>());
  Click(f3.Command2);
  ASSERT_TRUE(windows.IsShown<Form4>());
  Form4& f4 = *windows.Find<Form4>();
  Click(f4.Command1);
  EXPECT_EQ(f4.Picture1->LineCount(), 999);
  EXPECT_GE(state.currentValue, 0.0);
  EXPECT_LE(state.currentValue, state.KK);
  for (int i = 1; i <= NN; ++i) {
    ASSERT_EQ(state.probUp(i), std::clamp(0.5, state.upMass(i), 1 - state.downMass(i))) << i;
  }
}

}  // namespace
}  // namespace pricemaps::ui::testing
