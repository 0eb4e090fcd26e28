// The alpha-function window on real widgets: load, its input clearing its own plot to the frame,
// presses only while input mode is on, the calculation ending input mode, "Draw" into the
// up-probability window (loading it unseen when it is closed), and closing with the description.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "plot_presses.h"
#include "plots/up_probability_plot.h"
#include "support/palette_numbers.h"
#include "support/window_test.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

class Form9Test : public BuiltModelTest {
 protected:
  static void PressExactly(Form9& f, float x, float y) {
    f.Picture1MouseDown(Qt::LeftButton, x, y);
  }
};

TEST_F(Form9Test, LoadSetsTheScaleAndAlphaAndDrawsNothing) {
  state.alpha = 0.6;
  Form9& f = Open<Form9>();
  EXPECT_EQ(f.Text1->text(), "0.6");
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleLeft(), -0.01);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleTop(), 1.005);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleRight(), 20.1);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleBottom(), -0.005);
  EXPECT_EQ(f.Picture1->LineCount(), 0);
}

TEST_F(Form9Test, InputClearsItsPlotToTheFrameAndPressesDrawTheNodes) {
  Form9& f = Open<Form9>();
  PressInPlot(f.Picture1, 5, 0.5);
  EXPECT_EQ(state.alphaNodeCount, 0) << "no input mode yet";
  f.Picture1->Line(1, 0.2f, 19, 0.8f, kLightYellow);
  Click(f.Command4);
  EXPECT_EQ(state.alphaInputMode, 1);
  ASSERT_TRUE(windows.IsShown<Form10>());
  EXPECT_EQ(f.Picture1->LineCount(), 5);
  const QImage& frame = f.Picture1->Image();
  EXPECT_EQ(CountPixels(frame, kLightYellow), 0) << "the plot was cleared";
  for (const QPointF at : {QPointF(0, 0.3), QPointF(20, 0.7), QPointF(10, 0), QPointF(10, 0.5),
                           QPointF(10, 1)}) {
    EXPECT_TRUE(ColourNear(frame, f.Picture1->ToPixel(at.x(), at.y()), kLightBlue)) << at.x() << "," << at.y();
  }
  PressInPlot(f.Picture1, 6, 0.8, Qt::RightButton);
  EXPECT_EQ(state.alphaNodeCount, 0);
  PressInPlot(f.Picture1, 6, 0.8);
  PressInPlot(f.Picture1, 14, 0.2);
  ASSERT_EQ(state.alphaNodeCount, 2);
  EXPECT_TRUE(ColourNear(f.Picture1->Image(), f.Picture1->ToPixel(3, state.nodeY(1)), kLightCyan));
  EXPECT_TRUE(ColourNear(f.Picture1->Image(), f.Picture1->ToPixel(10, 0.5), kLightCyan));
  EXPECT_EQ(state.upNodeCount, 0) << "each window counts its own nodes";
}

struct AlphaDrawing {
  const char* name;
  std::vector<QPointF> nodes;
  double first, last;  // alphaN(1), alphaN(200)
  double cell100;
};

const AlphaDrawing kDrawings[] = {
    {"SingleNode", {{10, 0.2}}, 0.2, 0.2, 0.2},
    {"CornerToCorner", {{0, 1}, {20, 0}}, 0.9975, 0.0025, 1 - 99.5 / 200},
    // Beyond [0, 1], as the plot's margins allow: taken at the bound.
    {"Margins", {{0, 1.005}, {20, -0.005}}, 1, 0, 1.005 - 1.01 * 99.5 / 200},
};

class Form9DrawingTest : public Form9Test, public ::testing::WithParamInterface<AlphaDrawing> {};

TEST_P(Form9DrawingTest, CalculateWritesAlphaEndsInputModeAndSplitsTheChain) {
  const AlphaDrawing& t = GetParam();
  Form9& f = Open<Form9>();
  Click(f.Command4);
  for (const QPointF& n : t.nodes) {
    PressExactly(f, static_cast<float>(n.x()), static_cast<float>(n.y()));
  }
  Click(f.Command5);
  EXPECT_EQ(state.alphaInputMode, 0);
  EXPECT_NEAR(state.alphaN(1), t.first, 1e-7);
  EXPECT_NEAR(state.alphaN(200), t.last, 1e-7);
  EXPECT_NEAR(state.alphaN(100), t.cell100, 1e-7);
  for (int i = 1; i <= NN; ++i) {
    ASSERT_GE(state.alphaN(i), 0) << i;
    ASSERT_LE(state.alphaN(i), 1) << i;
    const double a = state.alphaN(i);
    ASSERT_DOUBLE_EQ(state.probUp(i), a * state.upMass(i) + (1 - a) * (1 - state.downMass(i)))
        << i;
  }
  // Presses are ignored until the next input.
  const int count = state.alphaNodeCount;
  const long long lines = f.Picture1->LineCount();
  PressInPlot(f.Picture1, 7, 0.4);
  EXPECT_EQ(state.alphaNodeCount, count);
  EXPECT_EQ(f.Picture1->LineCount(), lines);
}

INSTANTIATE_TEST_SUITE_P(Drawings, Form9DrawingTest, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing a hair past 0 and 1 (the plot reaches 0.005 beyond them) is taken at the bounds, and
// the message place says how many cells were held; a drawing within them says nothing.
TEST_F(Form9Test, CalculateSaysHowManyCellsItHeldAtTheirBounds) {
  Form9& f = Open<Form9>();
  Click(f.Command4);
  PressExactly(f, 5, 1.004f);
  PressExactly(f, 15, -0.004f);
  Click(f.Command5);
  int held = 0;
  for (int i = 1; i <= NN; ++i) held += state.alphaN(i) == 0 || state.alphaN(i) == 1;
  EXPECT_GE(held, 100);  // left of price 5 and right of price 15
  EXPECT_EQ(f.NodeWarning->text(), QString::number(held) + " cells held at their bounds");
  EXPECT_TRUE(f.NodeWarning->isVisible());

  Click(f.Command4);
  PressExactly(f, 10, 0.5f);
  Click(f.Command5);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.alphaN(i), 0.5f) << i;
  EXPECT_FALSE(f.NodeWarning->isVisible());
}

TEST_F(Form9Test, NoNodeGivesTheStoredHeightOfNodeOne) {
  state.nodeY(1) = 0.35;  // left by an earlier input in either window
  Form9& f = Open<Form9>();
  Click(f.Command4);
  Click(f.Command5);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.alphaN(i), 0.35) << i;
}

TEST_F(Form9Test, DrawWithTheUpProbabilityWindowClosedLoadsItUnseenAndDrawsThere) {
  state.alpha = 0.45;
  Form9& f = Open<Form9>();
  ASSERT_FALSE(windows.IsLoaded<Form6>());
  state.upNodeCount = 2;
  Click(f.Command1);
  ASSERT_TRUE(windows.IsLoaded<Form6>());
  Form6& up = *windows.Find<Form6>();
  EXPECT_FALSE(up.isVisible());
  EXPECT_EQ(up.Text1->text(), "0.45");
  EXPECT_DOUBLE_EQ(up.Picture1->ScaleRight(), 20.1);
  EXPECT_EQ(up.Picture1->LineCount(), 5 + 3 * plots::kUpProbabilityPieces);
  EXPECT_EQ(state.upNodeCount, 0);
  EXPECT_EQ(f.Picture1->LineCount(), 0) << "its own plot is not touched";
  const double x = 20.0 / 200 * 99.5;
  EXPECT_TRUE(ColourNear(up.Picture1->Image(), up.Picture1->ToPixel(x, state.probUp(100)), kLightYellow));
  // Shown later, it shows that drawing.
  Open<Form6>();
  EXPECT_EQ(up.Picture1->LineCount(), 5 + 3 * plots::kUpProbabilityPieces);
}

TEST_F(Form9Test, DrawShowsTheDrawnAlphaFunctionsUpProbability) {
  Form6& up = Open<Form6>();
  Form9& f = Open<Form9>();
  Click(f.Command4);
  PressExactly(f, 0, 1);
  PressExactly(f, 20, 1);
  Click(f.Command5);
  Click(f.Command1);
  // alpha 1 everywhere: the up probability is the smallest one, on the lower red line.
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.probUp(i), state.upMass(i)) << i;
  const double x = 20.0 / 200 * 99.5;
  EXPECT_FALSE(ColourNear(up.Picture1->Image(), up.Picture1->ToPixel(x, 0.58), kLightYellow, 3));
}

TEST_F(Form9Test, CloseAndTheCloseBoxTakeTheDescriptionAlong) {
  Form6& up = Open<Form6>();
  Form9& f = Open<Form9>();
  Click(f.Command4);
  ASSERT_TRUE(windows.IsShown<Form10>());
  Click(f.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form9>());
  EXPECT_FALSE(windows.IsLoaded<Form10>());
  EXPECT_TRUE(up.isVisible());
  Form9& again = Open<Form9>();
  Click(again.Command4);
  ASSERT_TRUE(windows.IsShown<Form10>());
  again.close();
  LetClosedWindowsGo();
  EXPECT_FALSE(windows.IsLoaded<Form9>());
  EXPECT_FALSE(windows.IsLoaded<Form10>());
}

TEST_F(Form9Test, ChangeAlphaTakesAnyNumberWithinTheBounds) {
  Form9& f = Open<Form9>();
  TypeInto(f.Text1, "2.5");
  Click(f.Command3);
  // Held just below 1, where every way in takes alpha and a saved run loads back.
  EXPECT_EQ(state.alpha, 0.999999999999999);
  EXPECT_EQ(f.Text1->text(), "0.999999999999999");
  EXPECT_EQ(f.NodeWarning->text(), "alpha held at 0.999999999999999");
  EXPECT_TRUE(f.NodeWarning->isVisible());
  for (int i = 1; i <= NN; ++i) ASSERT_NEAR(state.probUp(i), state.upMass(i), 1e-14) << i;
  TypeInto(f.Text1, "0.3");
  Click(f.Command3);
  EXPECT_EQ(state.alpha, 0.3);
  EXPECT_FALSE(f.NodeWarning->isVisible()) << "an alpha taken as typed clears the note";
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.alphaN(i), 0.3) << i;
}

}  // namespace
}  // namespace pricemaps::ui::testing
