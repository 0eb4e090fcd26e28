#include "windows/setup/form8_cd_design.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <vector>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "model/uneven_scale.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "support/setup_messages.h"
#include "support/window_test.h"
#include "windows/common/number_text.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/setup/form12_help.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui {
namespace {

using testing::Click;
using testing::CountPixels;
using testing::FullColumns;
using testing::FullRows;
using testing::Patches;
using testing::PasteInto;
using testing::TypeInto;
using testing::kNoMessage;
using testing::kProblemAlpha;
using testing::kProblemC;
using testing::kProblemD;
using testing::kProblemS;

constexpr int kGrid = 12;     // light red
constexpr int kMiddle = 13;   // light magenta
constexpr int kPoint = 14;    // light yellow

double SumOfC(const ModelState& m, int from, int to) {
  double sum = 0;
  for (int i = from; i <= to; ++i) sum += m.c(i);
  return sum;
}

class Form8Test : public testing::BuiltModelTest {
 protected:
  Form8& Open() {
    form = &BuiltModelTest::Open<Form8>();
    return *form;
  }
  QString Message() const { return form->Text2->text(); }
  QImage C() const { return form->Picture1->Image(); }
  QImage D() const { return form->Picture2->Image(); }
  // The colour at the user point (x, y) of a plot.
  static QColor At(const PictureBox* picture, double x, double y) {
    const QPointF p = picture->ToPixel(x, y);
    return picture->PixelColour(static_cast<int>(p.x()), static_cast<int>(p.y()));
  }
  void ChangeS(const QString& typed) {
    PasteInto(form->Text1, typed);
    Click(form->Command2);
  }
  // Both plots show s columns with the grid and one yellow point a column.
  void ExpectColumns(int s) const {
    SCOPED_TRACE("s = " + std::to_string(s));
    EXPECT_EQ(form->Label3->text(), QString::number(s));
    EXPECT_EQ(FullColumns(C(), kGrid), s + 1);
    EXPECT_EQ(FullColumns(D(), kGrid), s + 1);
    // The upper plot: the red lines of 0.2 .. 1.0 (1.1 lies above the top) and the magenta 0.1.
    EXPECT_EQ(FullRows(C(), kGrid), 9);
    EXPECT_EQ(FullRows(C(), kMiddle), 1);
    // The lower plot: every tenth in red but 0.5, which the magenta line covers.
    EXPECT_EQ(FullRows(D(), kGrid), 10);
    EXPECT_EQ(FullRows(D(), kMiddle), 1);
    // One yellow point a column, each of a few pixels (a pen 3 pixels wide).
    EXPECT_EQ(Patches(C(), kPoint), s);
    EXPECT_EQ(Patches(D(), kPoint), s);
    EXPECT_GE(CountPixels(C(), kPoint), 4 * s);
    EXPECT_LE(CountPixels(C(), kPoint), 9 * s);
  }
  Form8* form = nullptr;
};

TEST_F(Form8Test, ControlsHaveTheirCaptionsPlacesFontsAndColours) {
  Form8& f = Open();
  testing::ExpectWindow(f, "Graphical design of the parameters c and d", 11400, 7635);
  const QColor system;
  const QColor white(255, 255, 255);
  const double plain = testing::kDefaultPoints;
  const std::string label4 = (QString(19, ' ') + "c1 + c2 + ..... + c_s < 1").toStdString();
  const std::string label10 = (QString(33, ' ') + "0 < d_i < 1").toStdString();
  const std::string label14 = ("Random map parameter  0 <= alpha <= 1 ," + QString(44, ' ') +
                               "smaller alpha : the map more probable to go UP," + QString(24, ' ') +
                               "larger alpha : the map more probable to go DOWN")
                                  .toStdString();
  testing::ExpectControlTable({
      {f.Label5,
       "    n=2s+1 <= NN   The fraction  s/NN is the maximal proportional increase/decrease of the "
       "stock price",
       0, 120, 9135, 375, plain, false, kPaleYellow},
      {f.Label1, "   0 < s <= 50", 7680, 120, 1455, 375, 9.75, true, kPaleYellow},
      {f.Text1, nullptr, 9240, 120, 855, 375, plain, false, system},
      {f.Command2, "Change s", 10200, 120, 1095, 855, 9.75, true, system},
      {f.Label8,
       "    c's and d's are technical parameters, small correspond to stable market conditions, "
       "large correspond to volatile conditions",
       0, 600, 9135, 375, plain, false, kPaleYellow},
      {f.Label4, label4.c_str(), 0, 840, 4335, 375, 9.75, true, kPaleYellow},
      {f.Label10, label10.c_str(), 4320, 840, 4815, 375, 9.75, true, kPaleYellow},
      {f.Label6, "1", 225, 1320, 255, 255, 8.25, true, kWindowGreen},
      {f.Picture1, nullptr, 480, 1320, 9015, 2295, plain, false, kPlotBackground},
      {f.Label19, "<-------", 9600, 1560, 735, 375, 9.75, true, kPaleYellow},
      {f.Label16, "Uneven   scale      !!!", 10320, 1560, 975, 1095, 12, true, kPaleYellow},
      {f.Label12, "  c's", 9600, 2040, 495, 975, 13.5, true, kWindowGreen},
      {f.Label17, "0.1", 105, 2400, 375, 255, 8.25, true, kWindowGreen},
      {f.Label9, "0", 225, 3360, 255, 255, 8.25, true, kWindowGreen},
      {f.Label18, " clicked values", 9600, 3360, 1695, 375, 9.75, true, kPaleYellow},
      {f.Label7, "1", 225, 3720, 255, 255, 8.25, true, kWindowGreen},
      {f.Picture2, nullptr, 480, 3720, 9015, 2295, plain, false, kPlotBackground},
      {f.Text5, nullptr, 9720, 3840, 495, 375, plain, false, white},
      {f.Text4, nullptr, 10320, 3840, 975, 375, plain, false, white},
      {f.Label13, "  d's", 9600, 4440, 495, 975, 13.5, true, kWindowGreen},
      {f.Command4, "HELP", 10440, 5040, 735, 375, 8.25, true, system},
      {f.Command1, "Done", 10320, 5520, 975, 1695, 9.75, true, system},
      {f.Label11, "0", 225, 5760, 255, 255, 8.25, true, kWindowGreen},
      {f.Label2, "1", 480, 6120, 375, 255, 8.25, true, kWindowGreen},
      {f.Label3, "13", 9120, 6120, 375, 255, 8.25, true, kWindowGreen},
      {f.Label14, label14.c_str(), 960, 6240, 4455, 735, plain, false, kPaleYellow},
      {f.Text2, nullptr, 5640, 6600, 4335, 735, 12, true, system, kWarningRed},
      {f.Command3, "Change alpha", 840, 7080, 1815, 495, 9.75, true, system},
      {f.Text3, nullptr, 2760, 7080, 855, 375, plain, false, white},
      {f.Label15, " 0 < alpha < 1", 3720, 7080, 1575, 375, 9.75, true, kPaleYellow},
  });
}

TEST_F(Form8Test, OpensWithSAlphaAndTheColumnsOfTheModel) {
  state.alpha = 0.35;
  Form8& f = Open();
  EXPECT_EQ(f.Text1->text(), "13");
  EXPECT_EQ(f.Text3->text(), "0.35");
  EXPECT_EQ(state.alpha, 0.35);
  EXPECT_EQ(f.Text2->text(), kNoMessage);
  EXPECT_EQ(f.Text4->text(), "");
  EXPECT_EQ(f.Text5->text(), "");
  ExpectColumns(13);
  // Every c = 0.04 at the height 0.2, every d = 0.91, in the middle of its column.
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(At(f.Picture1, i - 0.5, 0.2), PaletteColour(kPoint)) << i;
    EXPECT_EQ(At(f.Picture2, i - 0.5, 0.91), PaletteColour(kPoint)) << i;
  }
  // The lower half of the upper plot has no horizontal line; the lower plot has one at 0.3.
  EXPECT_EQ(At(f.Picture1, 0.3, 0.3), kPlotBackground);
  EXPECT_EQ(At(f.Picture1, 0.3, UnevenScale(0.3)), PaletteColour(kGrid));
  EXPECT_EQ(At(f.Picture2, 0.3, 0.3), PaletteColour(kGrid));
  EXPECT_EQ(At(f.Picture2, 0.3, 0.5), PaletteColour(kMiddle));
}

TEST_F(Form8Test, AnAlphaOutsideTheOpenIntervalOnOpeningWarns) {
  state.alpha = 1;
  Form8& f = Open();
  EXPECT_EQ(f.Text3->text(), "1");
  EXPECT_EQ(Message(), kProblemAlpha);
}

// Presses in the upper plot, at user points: the index and value boxes show every press, before
// the check; the sum rule (0.52 for every c = 0.04) decides.
TEST_F(Form8Test, PressesInTheUpperPlotFollowTheUnevenScaleAndTheSumRule) {
  Form8& f = Open();
  const struct {
    const char* what;
    float x, y;
    const char* index;
    const char* shown;
    const QString& message;
    int column;
    double stored;
  } cases[] = {
      {"0.25 in column 3", 2.5f, 0.25f, "3", "0.05", kNoMessage, 3, 0.05},
      {"0.75 gives 0.55: 0.48 + 0.55", 2.5f, 0.75f, "3", "0.55", kProblemC, 3, 0.04},
      {"just above 0.5 in column 7: 0.48 + 0.5", 6.2f, 0.7222223f, "7", "0.5000002", kNoMessage, 7,
       0.5},
      {"cut to four decimals", 0.3f, 0.51292f, "1", "0.123256", kNoMessage, 1, 0.1232},
      // The bottom margin reads a small negative value: refused, the chain would get negative
      // transition probabilities. The bottom edge itself gives 0, which is taken.
      {"bottom margin", 3.5f, -0.0078125f, "4", "-0.0015625", kProblemC, 4, 0.04},
      {"bottom edge", 3.5f, 0.0f, "4", "0", kNoMessage, 4, 0},
      {"top margin", 4.5f, 1.004f, "5", "1.0072", kProblemC, 5, 0.04},
  };
  const auto start = state.c;
  for (const auto& c : cases) {
    state.c = start;  // each press judged against every c = 0.04
    f.Picture1MouseDown(Qt::LeftButton, c.x, c.y);
    EXPECT_EQ(f.Text5->text(), c.index) << c.what;
    EXPECT_EQ(f.Text4->text(), c.shown) << c.what;
    EXPECT_EQ(Message(), c.message) << c.what;
    EXPECT_EQ(state.c(c.column), c.stored) << c.what;
  }
}

TEST_F(Form8Test, AnAcceptedPressMovesThePointAndErasesWhatItCovers) {
  state.c(1) = 0.1;  // its point lies on the magenta line
  Form8& f = Open();
  ASSERT_EQ(At(f.Picture1, 0.5, 0.5), PaletteColour(kPoint));
  f.Picture1MouseDown(Qt::LeftButton, 0.5f, 0.25f);
  EXPECT_EQ(state.c(1), 0.05);
  // The old point is drawn over in the background colour, grid pixels under it included.
  EXPECT_EQ(At(f.Picture1, 0.5, 0.5), kPlotBackground);
  EXPECT_EQ(At(f.Picture1, 0.9, 0.5), PaletteColour(kMiddle));  // beside the erased point
  EXPECT_EQ(At(f.Picture1, 0.5, 0.25), PaletteColour(kPoint));
  EXPECT_EQ(Patches(C(), kPoint), 13);
  // A refused press draws nothing.
  const QImage before = C();
  f.Picture1MouseDown(Qt::LeftButton, 1.5f, 0.99f);
  ASSERT_EQ(Message(), kProblemC);
  EXPECT_EQ(C(), before);
}

TEST_F(Form8Test, PressesInTheLowerPlotTakeHeightsStrictlyBetween0And1) {
  Form8& f = Open();
  f.Picture2MouseDown(Qt::LeftButton, 1.5f, 0.3f);
  EXPECT_EQ(f.Text5->text(), "2");
  EXPECT_EQ(f.Text4->text(), "0.3");
  EXPECT_EQ(Message(), kNoMessage);
  EXPECT_EQ(state.d(2), CutToFourDecimals(0.3f));
  EXPECT_EQ(At(f.Picture2, 1.5, 0.91), kPlotBackground);
  EXPECT_EQ(At(f.Picture2, 1.5, 0.3), PaletteColour(kPoint));
  EXPECT_EQ(Patches(D(), kPoint), 13);
  // Stored cut to four decimals; the point is drawn at the pressed height itself.
  f.Picture2MouseDown(Qt::LeftButton, 2.5f, 0.123456f);
  EXPECT_EQ(state.d(3), 0.1234);
  EXPECT_EQ(f.Text4->text(), "0.123456");
  const QImage before = D();
  for (float y : {1.002f, -0.005f, 1.0f, 0.0f}) {
    f.Picture2MouseDown(Qt::LeftButton, 3.5f, y);
    EXPECT_EQ(f.Text5->text(), "4") << y;
    EXPECT_EQ(f.Text4->text(), SingleNumberText(y)) << y;
    EXPECT_EQ(Message(), kProblemD) << y;
    EXPECT_EQ(state.d(4), 0.91) << y;
  }
  EXPECT_EQ(D(), before);
}

// A real press of the mouse: the pixel is turned into the plot's coordinates.
TEST_F(Form8Test, ARealLeftPressSetsTheCoefficientOfItsColumn) {
  Form8& f = Open();
  const QPointF at = f.Picture1->ToPixel(2.5, 0.25);
  QTest::mouseClick(f.Picture1, Qt::LeftButton, {}, at.toPoint());
  EXPECT_EQ(f.Text5->text(), "3");
  EXPECT_NEAR(state.c(3), 0.05, 0.002);  // one pixel is 1.015/153 high, a fifth of that in value
  EXPECT_EQ(Message(), kNoMessage);
  const QPointF low = f.Picture2->ToPixel(9.5, 0.6);
  QTest::mouseClick(f.Picture2, Qt::LeftButton, {}, low.toPoint());
  EXPECT_EQ(f.Text5->text(), "10");
  EXPECT_NEAR(state.d(10), 0.6, 0.01);
}

TEST_F(Form8Test, OtherButtonsChangeNothingNotEvenTheBoxes) {
  Form8& f = Open();
  const QImage c = C();
  const QImage d = D();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(f.Picture1, button, {}, f.Picture1->ToPixel(2.5, 0.25).toPoint());
    QTest::mouseClick(f.Picture2, button, {}, f.Picture2->ToPixel(2.5, 0.25).toPoint());
  }
  EXPECT_EQ(f.Text4->text(), "");
  EXPECT_EQ(f.Text5->text(), "");
  EXPECT_EQ(state.c(3), 0.04);
  EXPECT_EQ(state.d(3), 0.91);
  EXPECT_EQ(C(), c);
  EXPECT_EQ(D(), d);
}

// The margins are slots 0 and s + 1: stored, drawn in the margin, and not used by the chain.
TEST_F(Form8Test, MarginPressesAreStoredButNotUsed) {
  Form8& f = Open();
  f.Picture1MouseDown(Qt::LeftButton, -0.005f, 0.6f);
  EXPECT_EQ(f.Text5->text(), "0");
  EXPECT_EQ(state.c(0), CutToFourDecimals(UnevenScaleInverse(0.6f)));
  f.Picture2MouseDown(Qt::LeftButton, 13.01f, 0.4f);
  EXPECT_EQ(f.Text5->text(), "14");
  EXPECT_EQ(state.d(14), CutToFourDecimals(0.4f));
  EXPECT_EQ(Message(), kNoMessage);

  ModelState expected = state;
  expected.c(0) = 0;
  expected.d(14) = 0.91;
  RebuildModel(expected);
  Click(f.Command1);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.upBranchWidth, expected.upBranchWidth);
}

// With s = 50 the right margin would address slot 51, which c and d do not have: such a press is
// ignored, boxes and message included.
TEST_F(Form8Test, APressBeyondTheLastSlotIsIgnored) {
  state.s = 50;
  Form8& f = Open();
  ExpectColumns(50);
  TypeInto(f.Text3, "2");
  ASSERT_EQ(Message(), kProblemAlpha);
  const QImage c = C();
  const QImage d = D();
  f.Picture1MouseDown(Qt::LeftButton, 50.01f, 0.3f);
  f.Picture2MouseDown(Qt::LeftButton, 50.01f, 0.3f);
  EXPECT_EQ(f.Text4->text(), "");
  EXPECT_EQ(f.Text5->text(), "");
  EXPECT_EQ(Message(), kProblemAlpha);
  EXPECT_EQ(C(), c);
  EXPECT_EQ(D(), d);
  // The last column itself is taken.
  f.Picture2MouseDown(Qt::LeftButton, 49.99f, 0.3f);
  EXPECT_EQ(f.Text5->text(), "50");
  EXPECT_EQ(state.d(50), CutToFourDecimals(0.3f));
}

TEST_F(Form8Test, ChangeSGivesTheNewColumnsHalfOfWhatIsLeft) {
  Open();
  ChangeS("20");
  EXPECT_EQ(state.s, 20);
  EXPECT_EQ(Message(), kNoMessage);
  for (int i = 14; i <= 20; ++i) {
    EXPECT_NEAR(state.c(i), 0.0342857142857143, 1e-15) << i;
    EXPECT_EQ(state.d(i), 0.1) << i;
  }
  EXPECT_NEAR(SumOfC(state, 1, 20), 0.76, 1e-15);
  ExpectColumns(20);

  // Shrinking changes no coefficient; only the columns in use are drawn.
  ModelState before = state;
  ChangeS("10");
  EXPECT_EQ(state.s, 10);
  EXPECT_EQ(state.c, before.c);
  EXPECT_EQ(state.d, before.d);
  ExpectColumns(10);

  // Growing again gives every slot from 11 on the new shares and 0.1.
  ChangeS("20");
  const double share = (1 - SumOfC(state, 1, 10)) / 2 / 10;
  for (int i = 11; i <= 20; ++i) {
    EXPECT_EQ(state.c(i), share) << i;
    EXPECT_EQ(state.d(i), 0.1) << i;
  }
  ExpectColumns(20);
}

// With almost nothing left below 1, the new column's share rounds the sum up to exactly 1: such a
// band is refused with the window's warning for s, as any refused s is, and nothing changes, so
// that a run saved afterwards still loads.
TEST_F(Form8Test, ChangeSRefusesABandWhoseSharesRoundTheSumUpTo1) {
  state.s = 1;
  state.c(1) = 0.9999999999999999;
  Form8& f = Open();
  const ModelState before = state;
  ChangeS("2");
  EXPECT_EQ(Message(), kProblemS);
  EXPECT_EQ(state.s, 1);
  EXPECT_EQ(state.c, before.c);
  EXPECT_EQ(state.d, before.d);
  EXPECT_EQ(f.Label3->text(), "1");
  // A band of 1 keeps it: the sum of c(1) alone is below 1.
  ChangeS("1");
  EXPECT_EQ(Message(), kNoMessage);
}

TEST_F(Form8Test, ChangeSTakesTheWholePartOfOneToBelow51) {
  Form8& f = Open();
  ChangeS("50.7");
  EXPECT_EQ(state.s, 50);
  ExpectColumns(50);
  const QImage c = C();
  const QImage d = D();
  for (const char* typed : {"51", "0.9", "", "abc"}) {
    ChangeS(typed);
    EXPECT_EQ(Message(), kProblemS) << typed;
    EXPECT_EQ(state.s, 50) << typed;
    EXPECT_EQ(f.Label3->text(), "50") << typed;
    EXPECT_EQ(C(), c) << typed;
    EXPECT_EQ(D(), d) << typed;
  }
  // Typing alone changes nothing until the button is pressed; pressing clears the old warning.
  TypeInto(f.Text1, "5");
  EXPECT_EQ(state.s, 50);
  Click(f.Command2);
  EXPECT_EQ(state.s, 5);
  EXPECT_EQ(Message(), kNoMessage);
}

TEST_F(Form8Test, TheAlphaBoxAndChangeAlpha) {
  Form8& f = Open();
  TypeInto(f.Text3, "0.45");
  EXPECT_EQ(state.alpha, 0.45);
  EXPECT_EQ(Message(), kNoMessage);
  EXPECT_EQ(state.alphaN(7), 0.2);  // the box alone leaves alphaN
  for (const char* typed : {"1", "0", "-0.3", "abc"}) {
    PasteInto(f.Text3, typed);
    EXPECT_EQ(Message(), kProblemAlpha) << typed;
    EXPECT_EQ(state.alpha, 0.45) << typed;
  }
  state.alphaN(7) = 0.9;  // as an alpha function drawn earlier
  Click(f.Command3);
  for (int i = 1; i <= NN; ++i) EXPECT_EQ(state.alphaN(i), 0.45) << i;
}

TEST_F(Form8Test, DoneBuildsTheModelClosesForm1AndOpensTheMapGraphs) {
  windows.Get<Form1>();  // loaded, as no flow leaves it; Done closes it all the same
  Form8& f = Open();
  ChangeS("20");
  f.Picture1MouseDown(Qt::LeftButton, 15.5f, 0.25f);
  f.Picture2MouseDown(Qt::LeftButton, 17.5f, 0.6f);
  ASSERT_EQ(Message(), kNoMessage);
  ModelState expected = state;
  RebuildModel(expected);
  Click(f.Command1);
  EXPECT_FALSE(windows.IsLoaded<Form8>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_TRUE(windows.IsShown<Form3>());
  EXPECT_EQ(state.s, 20);
  EXPECT_EQ(state.c(16), 0.05);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.probUp, expected.probUp);
  EXPECT_EQ(state.upBranchWidth, expected.upBranchWidth);
  EXPECT_EQ(state.downBranchWidth, expected.downBranchWidth);
}

TEST_F(Form8Test, HelpOpensTheHelpWindowOnce) {
  Form8& f = Open();
  Click(f.Command4);
  ASSERT_TRUE(windows.IsShown<Form12>());
  const Form12* help = windows.Find<Form12>();
  Click(f.Command4);
  EXPECT_EQ(windows.Find<Form12>(), help);
  EXPECT_TRUE(windows.IsShown<Form8>());
}

TEST_F(Form8Test, DoneAndTheCloseBoxCloseTheHelpWindowToo) {
  for (const bool done : {true, false}) {
    Form8& f = Open();
    Click(f.Command4);
    ASSERT_TRUE(windows.IsShown<Form12>());
    if (done) {
      Click(f.Command1);
    } else {
      f.close();
      testing::LetClosedWindowsGo();
    }
    EXPECT_FALSE(windows.IsLoaded<Form8>()) << done;
    EXPECT_FALSE(windows.IsShown<Form12>()) << done;
    EXPECT_EQ(windows.Find<Form12>(), nullptr) << done;
  }
}

// A value longer than its box shows from its start: a refused press below the plot's 0 gives a
// negative value whose sign must show, not only its last digits.
TEST_F(Form8Test, TheValueBoxShowsTheStartOfALongValue) {
  Form8& f = Open();
  struct Case {
    bool upper;
    float y;
  };
  for (const Case c : {Case{false, -0.003366013f}, Case{true, -0.00617284f}, Case{false, 0.0001234567f}}) {
    if (c.upper) {
      f.Picture1MouseDown(Qt::LeftButton, 3.5f, c.y);
    } else {
      f.Picture2MouseDown(Qt::LeftButton, 3.5f, c.y);
    }
    const QString text = f.Text4->text();
    ASSERT_GT(f.Text4->fontMetrics().horizontalAdvance(text), f.Text4->contentsRect().width())
        << text.toStdString() << ": the case needs a text wider than the box";
    EXPECT_EQ(f.Text4->cursorPosition(), 0) << text.toStdString();
    // The box's picture begins with the text's first character: the same box showing only that
    // character has the same leftmost ink column.
    QLineEdit first(f.Text4->parentWidget());
    first.setGeometry(f.Text4->geometry());
    first.setFont(f.Text4->font());
    first.setPalette(f.Text4->palette());
    first.setText(text.left(1));
    first.setCursorPosition(0);
    const auto leftInk = [](QWidget& w) {
      const QImage image = w.grab().toImage();
      const QColor back = image.pixelColor(image.width() / 2, 2);
      for (int x = 3; x < image.width(); ++x) {
        for (int y = 3; y < image.height() - 3; ++y) {
          if (image.pixelColor(x, y).lightness() < back.lightness() - 100) return x;
        }
      }
      return -1;
    };
    first.show();
    const int expected = leftInk(first);
    first.hide();
    ASSERT_GE(expected, 0);
    EXPECT_EQ(leftInk(*f.Text4), expected) << text.toStdString();
    if (c.y < 0) {
      EXPECT_TRUE(text.startsWith(QLatin1Char('-'))) << text.toStdString();
    }
  }
}

// The height labels beside the plots stand against them without covering any of their pixels:
// the border at the plots' first column runs unbroken past "1", "0.1" and "0".
TEST_F(Form8Test, TheHeightLabelsLeaveThePlotsWhole) {
  Form8& f = Open();
  const QImage window = f.grab().toImage();
  for (QLabel* label : {f.Label6, f.Label17, f.Label9, f.Label7, f.Label11}) {
    const QRect place = label->geometry();
    EXPECT_FALSE(place.intersects(f.Picture1->geometry())) << label->text().toStdString();
    EXPECT_FALSE(place.intersects(f.Picture2->geometry())) << label->text().toStdString();
    // It ends where the plots begin and its text stands against them.
    EXPECT_EQ(place.right() + 1, f.Picture1->geometry().left()) << label->text().toStdString();
    EXPECT_TRUE(label->alignment() & Qt::AlignRight) << label->text().toStdString();
  }
  for (PictureBox* picture : {f.Picture1, f.Picture2}) {
    // Column 0 of the plot holds the left border from the height of 1 down to that of 0.
    const QRect place = picture->geometry();
    const int top = place.top() + static_cast<int>(std::ceil(picture->ToPixel(0, 1).y()));
    const int bottom = place.top() + static_cast<int>(picture->ToPixel(0, 0).y()) - 1;
    ASSERT_GT(bottom - top, 140);
    for (int y = top; y <= bottom; ++y) {
      ASSERT_EQ(window.pixelColor(place.left(), y), PaletteColour(kGrid)) << y;
    }
  }
  // The 0.1 line begins at the plot's first column.
  const QPointF middle = f.Picture1->ToPixel(0, 0.5);
  const int row = f.Picture1->geometry().top() + static_cast<int>(middle.y());
  EXPECT_TRUE(testing::ColourNear(window, QPointF(f.Picture1->geometry().left() + 1, row), kMiddle, 1));
}

// The close box builds nothing and opens nothing; the clicked values stay in the model, and the
// window opened again shows them.
TEST_F(Form8Test, TheCloseBoxBuildsNothing) {
  Form2& first = BuiltModelTest::Open<Form2>();
  Form8& f = Open();
  const auto before = state.transMatrix;
  f.Picture1MouseDown(Qt::LeftButton, 0.5f, 0.25f);
  EXPECT_FALSE(testing::ProgramEndsAfter([&] { f.close(); }));
  testing::LetClosedWindowsGo();
  EXPECT_FALSE(windows.IsLoaded<Form8>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(state.transMatrix, before);
  EXPECT_EQ(state.c(1), 0.05);
  Form8& again = Open();
  EXPECT_EQ(At(again.Picture1, 0.5, 0.25), PaletteColour(kPoint));
}

// The whole walk of a wide band: the lognormal window with s = 20 leads here, the clicked values
// build the model, and the map graphs lead on to the price modelling.
TEST_F(Form8Test, TheWalkFromTheLognormalWindowToThePriceModelling) {
  state.s = 20;
  Form2& f2 = BuiltModelTest::Open<Form2>();
  Click(f2.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  ASSERT_TRUE(windows.IsShown<Form8>());
  form = windows.Find<Form8>();
  Form8& f8 = *form;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f8));
  EXPECT_EQ(f8.Text1->text(), "20");
  ExpectColumns(20);
  f8.Picture1MouseDown(Qt::LeftButton, 4.5f, 0.25f);
  f8.Picture2MouseDown(Qt::LeftButton, 19.5f, 0.5f);
  ASSERT_EQ(Message(), kNoMessage);
  ModelState expected = state;
  RebuildModel(expected);
  Click(f8.Command1);
  ASSERT_TRUE(windows.IsShown<Form3>());
  EXPECT_FALSE(windows.IsLoaded<Form8>());
  EXPECT_EQ(state.c(5), 0.05);
  EXPECT_EQ(state.d(20), 0.5);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.upBranchWidth, expected.upBranchWidth);
  Click(windows.Find<Form3>()->Command2);
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_TRUE(windows.IsShown<Form4>());
}

TEST_F(Form8Test, Screenshot) {
  Form8& f = Open();
  f.Picture1MouseDown(Qt::LeftButton, 2.5f, 0.25f);
  f.Picture1MouseDown(Qt::LeftButton, 6.5f, 0.75f);
  f.Picture1MouseDown(Qt::LeftButton, 8.5f, 0.7f);
  f.Picture2MouseDown(Qt::LeftButton, 4.5f, 0.3f);
  f.Picture2MouseDown(Qt::LeftButton, 10.5f, 0.6f);
  EXPECT_EQ(f.Text5->text(), "11");
  testing::SaveScreenshot(f, "Form8");
}

}  // namespace
}  // namespace pricemaps::ui
