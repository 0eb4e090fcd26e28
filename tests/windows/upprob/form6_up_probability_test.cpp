// The up-probability window on real widgets: load, the three curves of "Draw" read from the
// pixels, "Change alpha to", the input of a drawn "prob. up" function by presses in the plot, its
// calculation, the full node table, and closing with the description.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "model/node_table.h"
#include "plot_presses.h"
#include "plots/up_probability_plot.h"
#include "support/palette_numbers.h"
#include "support/window_test.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

// The midpoint of price cell i.
double Midpoint(const ModelState& m, int i) { return m.KK / 200 * (i - 0.5); }

class Form6Test : public BuiltModelTest {
 protected:
  Form6& OpenInInputMode() {
    Form6& f = Open<Form6>();
    Click(f.Command1);
    Click(f.Command4);
    return f;
  }
  // A press handed to the window's handler at exactly (x, y), for the cases that need exact node
  // coordinates; PressInPlot presses where a user can, on a pixel.
  static void PressExactly(Form6& f, float x, float y) {
    f.Picture1MouseDown(Qt::LeftButton, x, y);
  }
};

TEST_F(Form6Test, LoadSetsTheScaleAndAlphaAndDrawsNothing) {
  state.alpha = 0.35;
  Form6& f = Open<Form6>();
  EXPECT_EQ(f.Text1->text(), "0.35");
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleLeft(), -0.01);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleTop(), 1.005);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleRight(), 20.1);
  EXPECT_DOUBLE_EQ(f.Picture1->ScaleBottom(), -0.005);
  EXPECT_EQ(f.Picture1->LineCount(), 0);
  EXPECT_EQ(CountPixels(f.Picture1->Image(), QColor(0, 0, 64)),
            f.Picture1->Image().width() * f.Picture1->Image().height());
}

// In cells where the three values lie apart, each curve shows in its colour at its height, and
// the frame's levels show in blue.
TEST_F(Form6Test, DrawShowsTheFrameAndTheThreeCurvesInTheirColours) {
  Form6& f = Open<Form6>();
  state.upNodeCount = 3;
  Click(f.Command1);
  EXPECT_EQ(state.upNodeCount, 0);
  EXPECT_EQ(f.Picture1->LineCount(), 5 + 3 * plots::kUpProbabilityPieces);
  const QImage& image = f.Picture1->Image();
  for (int i : {10, 30, 76, 100, 150, 190}) {
    SCOPED_TRACE(i);
    const double x = Midpoint(state, i);
    const double low = state.upMass(i);
    const double high = 1 - state.downMass(i);
    const double y0 = f.Picture1->ToPixel(x, low).y();
    const double y1 = f.Picture1->ToPixel(x, state.probUp(i)).y();
    const double y2 = f.Picture1->ToPixel(x, high).y();
    ASSERT_GT(y0 - y1, 3);
    ASSERT_GT(y1 - y2, 3);
    EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(x, state.probUp(i)), kLightYellow));
    EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(x, low), kLightRed));
    EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(x, high), kLightRed));
    EXPECT_FALSE(ColourNear(image, f.Picture1->ToPixel(x, (low + state.probUp(i)) / 2), kLightYellow, 0));
    EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(x, 0), kLightBlue));
    if (std::abs(state.probUp(i) - 0.5) > 0.02 && std::abs(low - 0.5) > 0.02) {
      EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(x, 0.5), kLightBlue));
    }
  }
  EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(0, 0.25), kLightBlue));
  EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(20, 0.75), kLightBlue));
  EXPECT_GT(CountPixels(image, kLightYellow), image.width() / 2);
  EXPECT_GT(CountPixels(image, kLightRed), image.width());
  EXPECT_EQ(CountPixels(image, kLightCyan), 0);
}

struct AlphaCase {
  const char* typed;
  double alpha;      // what alpha and every alphaN take
  const char* box;   // what the box shows afterwards
  const char* note;  // the window's message place afterwards
};

// Any number is taken; one not strictly between 0 and 1 is held just inside, where a saved run
// loads back, and the box and the message place say so.
constexpr double kHigh = 0.999999999999999;
constexpr double kLow = 1e-15;
const AlphaCase kAlphaCases[] = {
    {"0.7", 0.7, "0.7", ""},
    {"1", kHigh, "0.999999999999999", "alpha held at 0.999999999999999"},
    {"0", kLow, "1E-15", "alpha held at 1E-15"},
    {"5", kHigh, "0.999999999999999", "alpha held at 0.999999999999999"},
    {"-3", kLow, "1E-15", "alpha held at 1E-15"},
    {"abc", kLow, "1E-15", "alpha held at 1E-15"},
    {"1e999", kHigh, "0.999999999999999", "alpha held at 0.999999999999999"},
    {"0.25xyz", 0.25, "0.25xyz", ""},
};

class Form6AlphaTest : public Form6Test, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(Form6AlphaTest, ChangeAlphaRebuildsTheChainWithinTheBounds) {
  const AlphaCase& c = GetParam();
  Form6& f = Open<Form6>();
  Click(f.Command1);
  const long long lines = f.Picture1->LineCount();
  TypeInto(f.Text1, QString::fromUtf8(c.typed));
  Click(f.Command3);
  EXPECT_EQ(state.alpha, c.alpha);
  EXPECT_EQ(f.Text1->text(), QString::fromUtf8(c.box));
  EXPECT_EQ(f.NodeWarning->text(), QString::fromUtf8(c.note));
  EXPECT_EQ(f.NodeWarning->isVisible(), *c.note != 0);
  EXPECT_EQ(f.Picture1->LineCount(), lines) << "nothing is redrawn";
  for (int i = 1; i <= NN; ++i) {
    ASSERT_EQ(state.alphaN(i), c.alpha) << i;
    const double expected = c.alpha * state.upMass(i) + (1 - c.alpha) * (1 - state.downMass(i));
    ASSERT_DOUBLE_EQ(state.probUp(i), expected) << i;
    ASSERT_GE(state.probUp(i), 0) << i;
    ASSERT_LE(state.probUp(i), 1) << i;
  }
  // The yellow curve now lies at the weight alpha between the red ones.
  Click(f.Command1);
  const double x = Midpoint(state, 100);
  EXPECT_TRUE(ColourNear(f.Picture1->Image(), f.Picture1->ToPixel(x, state.probUp(100)),
                         c.alpha == kLow || c.alpha == kHigh ? kLightRed : kLightYellow));
}

INSTANTIATE_TEST_SUITE_P(Typed, Form6AlphaTest, ::testing::ValuesIn(kAlphaCases),
                         [](const auto& info) { return TestNameOf(info.param.typed); });

TEST_F(Form6Test, OnlyLeftPressesInInputModeAddNodes) {
  Form6& f = Open<Form6>();
  Click(f.Command1);
  PressInPlot(f.Picture1, 5, 0.4);
  EXPECT_EQ(state.upNodeCount, 0) << "no input mode yet";
  EXPECT_EQ(CountPixels(f.Picture1->Image(), kLightCyan), 0);

  Click(f.Command4);
  EXPECT_EQ(state.upInputMode, 1);
  ASSERT_TRUE(windows.IsShown<Form7>());
  PressInPlot(f.Picture1, 5, 0.4, Qt::RightButton);
  EXPECT_EQ(state.upNodeCount, 0);

  PressInPlot(f.Picture1, 5, 0.4);
  PressInPlot(f.Picture1, 12, 0.7);
  ASSERT_EQ(state.upNodeCount, 2);
  const double pixelWidth = 20.11 / f.Picture1->Image().width();
  EXPECT_NEAR(state.nodeX(1), 5, pixelWidth);
  EXPECT_NEAR(state.nodeY(1), 0.4, 0.005);
  EXPECT_NEAR(state.nodeX(2), 12, pixelWidth);
  // The first piece runs from the left edge at the first height, the second to the next node;
  // the plot is not cleared, so the curves stay.
  const QImage& image = f.Picture1->Image();
  EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(2.5, state.nodeY(1)), kLightCyan));
  EXPECT_TRUE(ColourNear(image, f.Picture1->ToPixel(8.5, (state.nodeY(1) + state.nodeY(2)) / 2),
                         kLightCyan));
  EXPECT_FALSE(ColourNear(image, f.Picture1->ToPixel(16, 0.7), kLightCyan, 2));
  EXPECT_GT(CountPixels(image, kLightYellow), 0);
}

TEST_F(Form6Test, ThreeNodesGiveTheSampledFunctionAndInputModeStaysOn) {
  Form6& f = OpenInInputMode();
  PressExactly(f, 0.25f * 20, 0.3f);
  PressExactly(f, 0.5f * 20, 0.5f);
  PressExactly(f, 0.75f * 20, 0.4f);
  const long long lines = f.Picture1->LineCount();
  Click(f.Command5);
  EXPECT_EQ(f.Picture1->LineCount(), lines) << "nothing is redrawn";
  EXPECT_EQ(state.upInputMode, 1);
  EXPECT_EQ(state.upNodeCount, 4) << "three nodes and the closing one";
  EXPECT_NEAR(state.probUp(76), 0.402, 1e-6);
  EXPECT_NEAR(state.probUp(180), 0.4, 1e-7);
  // Left of the first node the function is 0.3, below the smallest up probability there: it is
  // taken at that bound, alpha 1.
  EXPECT_EQ(state.probUp(10), state.upMass(10));
  EXPECT_EQ(state.alphaN(10), 1);
  // The message place says how many cells were held so.
  int held = 0;
  for (int i = 1; i <= NN; ++i) {
    const double p = state.probUp(i);
    held += p == state.upMass(i) || p == 1 - state.downMass(i) || p == 0 || p == 1;
  }
  EXPECT_GE(held, 25);  // the cells left of price 5 whose bound lies above 0.3
  EXPECT_EQ(f.NodeWarning->text(), QString::number(held) + " cells held at their bounds");
  EXPECT_TRUE(f.NodeWarning->isVisible());
  for (int i = 1; i <= NN; ++i) {
    ASSERT_DOUBLE_EQ(state.probDown(i), 1 - state.probUp(i)) << i;
    ASSERT_GE(state.alphaN(i), 0) << i;
    ASSERT_LE(state.alphaN(i), 1) << i;
  }
  // The alpha of cell 76 gives its drawn up probability back.
  EXPECT_NEAR(state.alphaN(76) * state.upMass(76) + (1 - state.alphaN(76)) * (1 - state.downMass(76)),
              0.402, 1e-6);
  // The chain's parts were rebuilt from the drawn probabilities.
  EXPECT_NEAR(state.upMatrix(76, 77), state.transMatrix(76, 77) / state.probUp(76), 1e-15);

  // Input mode stays on: a further press adds node 5, after the closing node.
  PressExactly(f, 18, 0.6f);
  EXPECT_EQ(state.upNodeCount, 5);
  EXPECT_EQ(state.nodeX(5), 18);
  // "Draw" shows the drawn function as the yellow curve.
  Click(f.Command1);
  EXPECT_TRUE(ColourNear(f.Picture1->Image(), f.Picture1->ToPixel(Midpoint(state, 180), 0.4),
                         kLightYellow));
}

TEST_F(Form6Test, DrawDropsNodesNotYetCalculated) {
  Form6& f = OpenInInputMode();
  PressExactly(f, 4, 0.45f);
  PressExactly(f, 16, 0.55f);
  ASSERT_GT(CountPixels(f.Picture1->Image(), kLightCyan), 0);
  Click(f.Command1);
  EXPECT_EQ(state.upNodeCount, 0);
  EXPECT_EQ(CountPixels(f.Picture1->Image(), kLightCyan), 0) << "their lines went with them";
  // The calculation works on an empty list: constant at the stored height of node 1.
  Click(f.Command5);
  EXPECT_EQ(state.upNodeCount, 1) << "only the closing node";
  for (int i = 1; i <= NN; ++i) {
    const double expected = std::clamp(0.45, state.upMass(i), 1 - state.downMass(i));
    ASSERT_NEAR(state.probUp(i), expected, 1e-7) << i;
  }
}

TEST_F(Form6Test, ANodeRightOfTheRangeGetsNoClosingNode) {
  Form6& f = OpenInInputMode();
  PressExactly(f, 10, 0.4f);
  PressExactly(f, 20.1f, 0.6f);
  Click(f.Command5);
  EXPECT_EQ(state.upNodeCount, 2);
  // The last piece runs to the node at 20.1: cell 200's midpoint 19.95 lies just before it.
  const double slope = (0.6f - 0.4f) / (20.1f - 10.0);
  EXPECT_NEAR(state.probUp(200), 0.4f + (19.95 - 10) * slope, 1e-6);
}

// The table holds 200 nodes: the 201st press adds nothing, draws nothing, and says why until the
// list restarts.
TEST_F(Form6Test, TheFullNodeTableRefusesAPressAndSaysWhy) {
  Form6& f = OpenInInputMode();
  for (int k = 1; k <= kMaxNodes; ++k) PressExactly(f, 0.1f * k, 0.5f);
  ASSERT_EQ(state.upNodeCount, kMaxNodes);
  EXPECT_FALSE(f.NodeWarning->isVisible());
  const long long lines = f.Picture1->LineCount();
  const double lastX = state.nodeX(kMaxNodes);
  PressInPlot(f.Picture1, 15, 0.9);
  EXPECT_EQ(state.upNodeCount, kMaxNodes);
  EXPECT_EQ(state.nodeX(kMaxNodes), lastX);
  EXPECT_EQ(f.Picture1->LineCount(), lines);
  ASSERT_TRUE(f.NodeWarning->isVisible());
  EXPECT_EQ(f.NodeWarning->text(), "Too many nodes: at most 200  !!!");
  const QImage shot = f.grab().toImage();
  const QRect place(f.NodeWarning->mapTo(&f, QPoint(0, 0)), f.NodeWarning->size());
  EXPECT_GT(CountPixels(shot.copy(place), QColor(255, 0, 0)), 20);
  // The calculation still works on the 200 nodes, whose last lies left of KK.
  Click(f.Command5);
  EXPECT_EQ(state.upNodeCount, kMaxNodes);
  EXPECT_NEAR(state.probUp(200), std::clamp(0.5, state.upMass(200), 1 - state.downMass(200)),
              1e-7);
  // A new input clears the warning.
  Click(f.Command4);
  EXPECT_FALSE(f.NodeWarning->isVisible());
  EXPECT_EQ(f.NodeWarning->text(), "");
}

TEST_F(Form6Test, AlphaDesignOpensTheAlphaWindowAndCloseTakesTheDescriptionAlong) {
  Form6& f = OpenInInputMode();
  ASSERT_TRUE(windows.IsShown<Form7>());
  Click(f.Command6);
  EXPECT_TRUE(windows.IsShown<Form9>());
  EXPECT_TRUE(windows.IsShown<Form6>()) << "this window stays open";
  Click(windows.Find<Form6>()->Command2);
  EXPECT_FALSE(windows.IsLoaded<Form6>());
  EXPECT_FALSE(windows.IsLoaded<Form7>());
  EXPECT_TRUE(windows.IsShown<Form9>());
  // Input mode survives the window.
  EXPECT_EQ(state.upInputMode, 1);
  Form6& again = Open<Form6>();
  PressExactly(again, 3, 0.5f);
  EXPECT_EQ(state.upNodeCount, 1);
  // The close box unloads it the same way.
  Click(again.Command4);
  ASSERT_TRUE(windows.IsShown<Form7>());
  again.close();
  LetClosedWindowsGo();
  EXPECT_FALSE(windows.IsLoaded<Form7>());
}

}  // namespace
}  // namespace pricemaps::ui::testing
