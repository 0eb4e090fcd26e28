#include "windows/setup/form1_nband_parameters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "maps/rebuild_model.h"
#include "model/input_rules.h"
#include "model/target_distribution.h"
#include "plots/palette.h"
#include "support/setup_messages.h"
#include "support/window_test.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form11_help.h"
#include "windows/setup/form8_cd_design.h"

namespace pricemaps::ui {
namespace {

using testing::Click;
using testing::PasteInto;
using testing::TypeInto;
using testing::kNoMessage;
using testing::kProblemAllC;
using testing::kProblemAllD;
using testing::kProblemAlpha;
using testing::kProblemC;
using testing::kProblemD;
using testing::kProblemS;

class Form1Test : public testing::BuiltModelTest {
 protected:
  Form1& Open() {
    form = &BuiltModelTest::Open<Form1>();
    return *form;
  }
  QColor Back(int k) const { return form->Text2[k]->palette().color(QPalette::Base); }
  // The boxes of c(1..s) and d(1..s) in the in-use colour, the others grey.
  void ExpectColoursFor(int s) const {
    for (int k = 0; k <= 12; ++k) {
      const QColor expected = k < s ? Form1::InUseColour() : Form1::NotInUseColour();
      EXPECT_EQ(Back(k), expected) << "c box " << k << " with s = " << s;
      EXPECT_EQ(Back(k + 13), expected) << "d box " << k + 13 << " with s = " << s;
    }
  }
  QString Message() const { return form->Text5->text(); }
  Form1* form = nullptr;
};

TEST_F(Form1Test, OpensWithTheModelsValuesAndAnEmptyMessage) {
  Form1& f = Open();
  EXPECT_EQ(f.windowTitle(), "   n-Band  Model Parameters ");
  EXPECT_EQ(f.size(), QSize(634, 482));
  EXPECT_EQ(f.Text1->text(), "13");
  for (int k = 0; k <= 12; ++k) EXPECT_EQ(f.Text2[k]->text(), "0.04") << k;
  for (int k = 13; k <= 25; ++k) EXPECT_EQ(f.Text2[k]->text(), "0.91") << k;
  EXPECT_EQ(f.Text3->text(), "0.2");
  EXPECT_EQ(f.Text4->text(), "200");
  EXPECT_EQ(Message(), kNoMessage);
  EXPECT_EQ(f.Text6->text(), "");
  EXPECT_EQ(f.Text7->text(), "");
  ExpectColoursFor(13);
  EXPECT_EQ(f.Label2[0]->text(), "     c1");
  EXPECT_EQ(f.Label2[1]->text(), "    c2");
  EXPECT_EQ(f.Label2[2]->text(), "     c3");
  EXPECT_EQ(f.Label2[3]->text(), "    c4");
  EXPECT_EQ(f.Label2[12]->text(), "    c13");
  EXPECT_EQ(f.Label2[13]->text(), "     d1");
  EXPECT_EQ(f.Label2[14]->text(), "    d2");
  EXPECT_EQ(f.Label2[15]->text(), "     d3");
  EXPECT_EQ(f.Label2[25]->text(), "    d13");
  // Grey reads as grey: clearly darker than the in-use colour.
  EXPECT_LT(Form1::NotInUseColour().lightness() + 40, Form1::InUseColour().lightness());
  EXPECT_EQ(state.s, 13);
  EXPECT_EQ(state.c(13), 0.04);
  EXPECT_EQ(state.d(13), 0.91);
  EXPECT_EQ(state.alpha, 0.2);
}

TEST_F(Form1Test, ControlsHaveTheirCaptionsPlacesFontsAndColours) {
  Form1& f = Open();
  const QColor system;  // left to the system
  const QColor white(255, 255, 255);
  const QColor buttonFace = QApplication::palette().color(QPalette::Button);
  const double plain = testing::kDefaultPoints;
  const QString label9 = "Random map parameter  0 <= alpha <= 1 ," + QString(44, ' ') +
                         "smaller alpha : the map more probable to go UP," + QString(24, ' ') +
                         "larger alpha : the map more probable to go DOWN";
  const QString label4 = QString(19, ' ') + "c1 + c2 + ..... + c13 < 1";
  const QString label10 = QString(33, ' ') + "0 < d_i < 1";
  const std::string label9Text = label9.toStdString();
  const std::string label4Text = label4.toStdString();
  const std::string label10Text = label10.toStdString();
  std::vector<testing::ControlRow> rows = {
      {f.Label5,
       "    n=2s+1 <= NN   The fraction  s/NN is the maximal proportional increase/decrease of the "
       "stock price",
       120, 120, 9135, 375, plain, false, kPaleYellow},
      {f.Label1, "   0 < s <= 13", 120, 600, 1455, 375, 9.75, true, kPaleYellow},
      {f.Text1, nullptr, 1680, 600, 855, 375, plain, false, system},
      {f.Command2, "Larger s and graphical design of c's and d's ", 3000, 720, 3975, 735, 8.25, true,
       system},
      {f.Label6, "   NN =", 7320, 600, 855, 375, 9.75, true, kPaleYellow},
      {f.Text4, nullptr, 8280, 600, 855, 375, 9.75, true, kPaleYellow},
      {f.Label7, "   Not to be changed !!!", 7320, 1080, 1815, 375, plain, false, kPaleYellow},
      {f.Label8,
       "    c's and d's are technical parameters, small correspond to stable market conditions, "
       "large correspond to volatile conditions",
       120, 1680, 9135, 375, plain, false, kPaleYellow},
      {f.Label4, label4Text.c_str(), 2520, 2160, 4335, 375, 9.75, true, kPaleYellow},
      {f.Label10, label10Text.c_str(), 2520, 3720, 4335, 375, 9.75, true, kPaleYellow},
      {f.Label9, label9Text.c_str(), 120, 5280, 4455, 735, plain, false, kPaleYellow},
      {f.Text5, nullptr, 6240, 5280, 3135, 615, plain, false, system},
      {f.Command3, "Change alpha to", 120, 6120, 1695, 615, 8.25, true, system},
      {f.Text3, nullptr, 1920, 6240, 855, 375, plain, false, white},
      {f.Label3, " 0 < alpha < 1", 1920, 6720, 1575, 375, 9.75, true, kPaleYellow},
      {f.Label11, " Change all c's to", 4800, 6240, 1695, 375, 8.25, true, buttonFace},
      {f.Text7, nullptr, 6600, 6240, 615, 375, plain, false, system},
      {f.Label12, " Change all d's to", 4800, 6720, 1695, 375, 8.25, true, buttonFace},
      {f.Text6, nullptr, 6600, 6720, 615, 375, plain, false, system},
      {f.Command1, "Done", 8280, 6000, 975, 975, plain, false, system},
      {f.Command4, "HELP", 7440, 6720, 735, 375, 8.25, true, system},
  };
  // The captions of the Label2 array are checked on opening.
  for (int k = 0; k <= 25; ++k) {
    const int left = 120 + 720 * (k <= 12 ? k : k - 13);
    rows.push_back({f.Label2[k], nullptr, left, k <= 12 ? 2640 : 4200, 615, 375, plain, false,
                    kPaleYellow});
    rows.push_back({f.Text2[k], nullptr, left, k <= 12 ? 3120 : 4680, 615, 375, plain, false,
                    system});
  }
  testing::ExpectControlTable(rows);
  testing::ExpectWindow(f, "   n-Band  Model Parameters ", 9510, 7230);
  EXPECT_TRUE(f.autoFillBackground());
  EXPECT_EQ(f.palette().color(QPalette::Window), kWindowGreen);
  EXPECT_EQ(f.Text5->palette().color(QPalette::Text), kWarningRed);
}

TEST_F(Form1Test, OpeningClearsWarningsRaisedWhileFillingTheBoxes) {
  state.alpha = 0;  // refused by the alpha box while the window fills it
  state.d(2) = 1;   // refused by its d box
  Form1& f = Open();
  EXPECT_EQ(Message(), kNoMessage);
  EXPECT_EQ(f.Text3->text(), "0");
  EXPECT_EQ(state.alpha, 0);
  EXPECT_EQ(state.d(2), 1);
}

// Opening runs every box's handler on the text it has just written, so the model ends up with the
// values as the boxes show them, to 15 significant digits.
TEST_F(Form1Test, OpeningStoresTheValuesAsTheBoxesShowThem) {
  state.c(1) = 1.0 / 3.0;
  state.d(1) = 2.0 / 3.0;
  state.alpha = 0.1 + 0.2;
  ASSERT_NE(state.alpha, 0.3);
  Form1& f = Open();
  EXPECT_EQ(f.Text2[0]->text(), "0.333333333333333");
  EXPECT_EQ(state.c(1), 0.333333333333333);
  EXPECT_EQ(f.Text2[13]->text(), "0.666666666666667");
  EXPECT_EQ(state.d(1), 0.666666666666667);
  EXPECT_EQ(f.Text3->text(), "0.3");
  EXPECT_EQ(state.alpha, 0.3);
  EXPECT_EQ(Message(), kNoMessage);
}

struct SCase {
  const char* typed;
  int s;  // expected s afterwards (start value 13, or 5 where the case starts from 5)
  QString message;
};

TEST_F(Form1Test, TheSBoxTakesWholePartsFrom1ToBelow14) {
  Form1& f = Open();
  const SCase cases[] = {
      {"5", 5, kNoMessage},        {"13.9", 13, kNoMessage}, {"14", 13, kProblemS},
      {"0.5", 13, kProblemS},      {"-3", 13, kProblemS},    {"abc", 13, kProblemS},
      {"", 13, kProblemS},         {"1", 1, kNoMessage},     {"1e1", 10, kNoMessage},
  };
  for (const SCase& c : cases) {
    SetBoxText(f.Text1, "13");
    ASSERT_EQ(state.s, 13);
    PasteInto(f.Text1, c.typed);
    EXPECT_EQ(state.s, c.s) << '"' << c.typed << '"';
    EXPECT_EQ(Message(), c.message) << '"' << c.typed << '"';
    ExpectColoursFor(state.s);
  }
  PasteInto(f.Text1, "5");
  ExpectColoursFor(5);
  // A refused s keeps the colours of the last valid one.
  PasteInto(f.Text1, "20");
  EXPECT_EQ(state.s, 5);
  ExpectColoursFor(5);
  // Typed key by key, each prefix is judged on its own: "1" is taken, then "14" refused.
  TypeInto(f.Text1, "14");
  EXPECT_EQ(state.s, 1);
  EXPECT_EQ(Message(), kProblemS);
  ExpectColoursFor(1);
}

TEST_F(Form1Test, TheCBoxesKeepTheSumBelow1) {
  Form1& f = Open();
  // s = 13, every c = 0.04: the sum is 0.52.
  SetBoxText(f.Text2[0], "0.5");
  EXPECT_EQ(state.c(1), 0.5);  // 0.52 - 0.04 + 0.5 = 0.98
  EXPECT_EQ(Message(), kNoMessage);
  SetBoxText(f.Text2[0], "0.04");
  SetBoxText(f.Text2[0], "0.6");  // 1.08
  EXPECT_EQ(state.c(1), 0.04);
  EXPECT_EQ(Message(), kProblemC);
  EXPECT_EQ(f.Text2[0]->text(), "0.6");  // the box keeps what was typed
  SetBoxText(f.Text2[12], "0.1");
  EXPECT_EQ(state.c(13), 0.1);
  EXPECT_EQ(Message(), kNoMessage);  // cleared by the next change
  SetBoxText(f.Text2[12], "0.04");

  // Zero passes the sum rule and an emptied box stores 0.
  const struct {
    const char* typed;
    double stored;
  } accepted[] = {{"0", 0}, {"", 0}, {"0.3", 0.3}};
  for (const auto& c : accepted) {
    TypeInto(f.Text2[4], c.typed);
    EXPECT_EQ(state.c(5), c.stored) << '"' << c.typed << '"';
    EXPECT_EQ(Message(), kNoMessage) << '"' << c.typed << '"';
  }
  // A negative value is refused although the sum would stay below 1: the chain would get
  // negative transition probabilities.
  for (const char* negative : {"-0.1", "-0.0001", "-1e-9"}) {
    PasteInto(f.Text2[4], negative);
    EXPECT_EQ(state.c(5), 0.3) << negative;
    EXPECT_EQ(Message(), kProblemC) << negative;
  }
  TypeInto(f.Text2[4], "-0.1");  // key by key: "-", "-0" and "-0." read 0, "-0.1" is refused
  EXPECT_EQ(state.c(5), 0);
  EXPECT_EQ(Message(), kProblemC);
  // Typed key by key, every prefix is judged: "0" and "0." pass (0), "0.6" is refused.
  TypeInto(f.Text2[1], "0.6");
  EXPECT_EQ(state.c(2), 0);
  EXPECT_EQ(Message(), kProblemC);
}

// The sum the boxes keep below 1 is the chain's, added from c(1) up: a value that only seems to
// fit (11 times 0.0909090909090909 is below 1, added 11 times it is 1) is refused, typed or pasted,
// so that a run saved from these values loads back.
TEST_F(Form1Test, TheSumRuleAddsTheCoefficientsInIndexOrder) {
  Form1& f = Open();
  PasteInto(f.Text1, "11");
  ASSERT_EQ(state.s, 11);
  const ModelState before = state;
  PasteInto(f.Text7, "0.0909090909090909");
  EXPECT_EQ(Message(), kProblemAllC);
  EXPECT_EQ(state.c, before.c);
  PasteInto(f.Text7, "0.09090909090909");
  EXPECT_EQ(state.c(11), 0.09090909090909);
  // One box: with s = 3, c(1) = c(3) = 0.04, the value 0.9199999999999999 for c(2) adds to 1.
  PasteInto(f.Text1, "3");
  PasteInto(f.Text7, "0.04");
  PasteInto(f.Text2[1], "0.9199999999999999");
  EXPECT_EQ(Message(), kProblemC);
  EXPECT_EQ(state.c(2), 0.04);
  TypeInto(f.Text2[1], "0.9199999999999999");
  EXPECT_EQ(Message(), kProblemC);
  EXPECT_EQ(state.c(2), 0.919999999999999);  // the last prefix that kept the rule
}

// "Change all c's to" writes each box, whose own handler stores the value as the box shows it.
// With more digits than a box shows (0.19999999999999998 shows as 0.2), the boxes' roundings and
// the common value used to mix into a sum of exactly 1, which a saved run could not load; every c
// in use now ends with the common value its rule judged.
TEST_F(Form1Test, ChangeAllCsEndsWithTheValueItsRuleJudged) {
  Form1& f = Open();
  PasteInto(f.Text1, "5");
  PasteInto(f.Text7, "0.19999999999999998");
  EXPECT_EQ(Message(), kNoMessage);  // the last box refused its rounding 0.2, but the value is taken
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.c(i), 0.19999999999999998) << i;
  EXPECT_EQ(f.Text2[4]->text(), "0.2");
  EXPECT_TRUE(CheckRunInputs(state)) << CheckRunInputs(state).reason;
  PasteInto(f.Text6, "0.99999999999999989");  // each box shows 1, which a d box refuses
  EXPECT_EQ(Message(), kNoMessage);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.d(i), 0.99999999999999989) << i;
  EXPECT_TRUE(CheckRunInputs(state)) << CheckRunInputs(state).reason;
}

TEST_F(Form1Test, TheRuleAppliesToBoxesBeyondSToo) {
  Form1& f = Open();
  TypeInto(f.Text1, "5");  // sum of c(1..5) = 0.2
  SetBoxText(f.Text2[9], "0.75");  // 0.2 - 0.04 + 0.75 = 0.91
  EXPECT_EQ(state.c(10), 0.75);
  SetBoxText(f.Text2[9], "0.9");  // 0.2 - 0.75 + 0.9 = 0.35: judged against the sum of 1..s
  EXPECT_EQ(state.c(10), 0.9);
  SetBoxText(f.Text2[0], "0.85");  // 0.2 - 0.04 + 0.85 = 1.01
  EXPECT_EQ(state.c(1), 0.04);
  EXPECT_EQ(Message(), kProblemC);
}

// The typed coefficients beyond s could hold a sum of 1 or more; raising s to take them in is
// refused, so no chain is built from such a sum.
TEST_F(Form1Test, RaisingSOverCoefficientsSummingToOneIsRefused) {
  Form1& f = Open();
  TypeInto(f.Text1, "5");  // sum of c(1..5) = 0.2
  SetBoxText(f.Text2[9], "0.83");  // c(10): 0.2 - 0.04 + 0.83 = 0.99, stored beyond s
  ASSERT_EQ(state.c(10), 0.83);
  PasteInto(f.Text1, "12");  // c(1..12) would sum to 0.2 + 0.16 + 0.83 + 0.08 = 1.27
  EXPECT_EQ(state.s, 5);
  EXPECT_EQ(Message(), kProblemS);
  PasteInto(f.Text1, "9");  // c(1..9) sum to 0.36
  EXPECT_EQ(state.s, 9);
  EXPECT_EQ(Message(), "");
  Click(f.Command1);
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) ASSERT_GE(state.transMatrix(k, j), 0) << k << "," << j;
  }
}

TEST_F(Form1Test, TheDBoxesTakeValuesStrictlyBetween0And1) {
  Form1& f = Open();
  const struct {
    const char* typed;
    double stored;
    QString message;
  } cases[] = {{"0", 0.91, kProblemD},    {"1", 0.91, kProblemD},   {"", 0.91, kProblemD},
               {"0.99", 0.99, kNoMessage}, {"-0.5", 0.99, kProblemD}, {"abc", 0.99, kProblemD},
               {"0.5", 0.5, kNoMessage}};
  for (const auto& c : cases) {
    TypeInto(f.Text2[13], c.typed);
    EXPECT_EQ(state.d(1), c.stored) << '"' << c.typed << '"';
    EXPECT_EQ(Message(), c.message) << '"' << c.typed << '"';
  }
  TypeInto(f.Text2[25], "0.3");
  EXPECT_EQ(state.d(13), 0.3);
}

TEST_F(Form1Test, AlphaReachesAlphaNOnlyThroughChangeAlphaTo) {
  Form1& f = Open();
  for (const char* refused : {"0", "1", "", "abc", "1.5"}) {
    TypeInto(f.Text3, refused);
    EXPECT_EQ(state.alpha, 0.2) << '"' << refused << '"';
    EXPECT_EQ(Message(), kProblemAlpha) << '"' << refused << '"';
  }
  TypeInto(f.Text3, "0.5");
  EXPECT_EQ(state.alpha, 0.5);
  EXPECT_EQ(Message(), kNoMessage);
  EXPECT_EQ(state.alphaN(1), 0.2);
  EXPECT_EQ(state.alphaN(200), 0.2);
  // A refused text afterwards does not matter: the last valid alpha is used.
  TypeInto(f.Text3, "7");
  QTest::mouseClick(f.Command3, Qt::LeftButton);
  for (int i = 1; i <= NN; ++i) ASSERT_EQ(state.alphaN(i), 0.5) << i;
  EXPECT_TRUE(windows.IsShown<Form1>());
}

TEST_F(Form1Test, ChangeAllCsActsOnTheCoefficientsInUse) {
  Form1& f = Open();
  TypeInto(f.Text7, "0.07");  // 13 × 0.07 = 0.91
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(state.c(i), 0.07) << i;
  for (int k = 0; k <= 12; ++k) EXPECT_EQ(f.Text2[k]->text(), "0.07") << k;
  EXPECT_EQ(Message(), kNoMessage);
  TypeInto(f.Text7, "0.08");  // 1.04
  EXPECT_EQ(Message(), kProblemAllC);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(state.c(i), 0.07) << i;
  EXPECT_EQ(f.Text2[0]->text(), "0.07");
  TypeInto(f.Text7, "0");
  EXPECT_EQ(Message(), kProblemAllC);

  TypeInto(f.Text1, "5");
  TypeInto(f.Text7, "0.15");  // 5 × 0.15 = 0.75
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.c(i), 0.15) << i;
  for (int i = 6; i <= 13; ++i) EXPECT_EQ(state.c(i), 0.07) << i;
  EXPECT_EQ(f.Text2[5]->text(), "0.07");
  EXPECT_EQ(Message(), kNoMessage);
}

// The common value is stored before each box is refilled: a box whose own sum rule refuses the
// value on the way (the later coefficients still hold their old values) does not keep it out.
TEST_F(Form1Test, ChangeAllCsStoresEachValueEvenWhereTheBoxRefusesItOnTheWay) {
  Form1& f = Open();
  SetBoxText(f.Text2[12], "0.5");  // 12 × 0.04 + 0.5 = 0.98
  ASSERT_EQ(state.c(13), 0.5);
  std::vector<QString> messages;
  QObject::connect(f.Text5, &QLineEdit::textChanged, [&](const QString& text) {
    if (!text.isEmpty()) messages.push_back(text);
  });
  PasteInto(f.Text7, "0.07");  // box 1 sees 0.07 + 11 × 0.04 + 0.5 = 1.01, ..., box 13 sees 0.91
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(state.c(i), 0.07) << i;
  for (int k = 0; k <= 12; ++k) EXPECT_EQ(f.Text2[k]->text(), "0.07") << k;
  EXPECT_EQ(messages.size(), 12u);
  for (const QString& m : messages) EXPECT_EQ(m, kProblemC);
  EXPECT_EQ(Message(), kNoMessage);  // the last box's check passes and clears the message
}

TEST_F(Form1Test, ChangeAllCsRefillingUnchangedBoxesStillClearsTheMessage) {
  Form1& f = Open();
  TypeInto(f.Text3, "0");
  ASSERT_EQ(Message(), kProblemAlpha);
  SetBoxText(f.Text7, "0.04");  // every c box already shows 0.04
  EXPECT_EQ(Message(), kNoMessage);
}

TEST_F(Form1Test, ChangeAllDsActsOnTheCoefficientsInUse) {
  Form1& f = Open();
  TypeInto(f.Text1, "5");
  TypeInto(f.Text6, "0");
  EXPECT_EQ(Message(), kProblemAllD);
  TypeInto(f.Text6, "0.5");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.d(i), 0.5) << i;
  for (int i = 6; i <= 13; ++i) EXPECT_EQ(state.d(i), 0.91) << i;
  for (int k = 13; k <= 17; ++k) EXPECT_EQ(f.Text2[k]->text(), "0.5") << k;
  EXPECT_EQ(f.Text2[18]->text(), "0.91");
  EXPECT_EQ(Message(), kNoMessage);
  TypeInto(f.Text6, "");
  EXPECT_EQ(Message(), kProblemAllD);
  EXPECT_EQ(state.d(1), 0.5);
  // The Change-all boxes do not clear an earlier message.
  TypeInto(f.Text3, "0");
  ASSERT_EQ(Message(), kProblemAlpha);
  TypeInto(f.Text6, "2");
  EXPECT_EQ(Message(), kProblemAllD);

  TypeInto(f.Text1, "13");
  TypeInto(f.Text6, "0.6");
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(state.d(i), 0.6) << i;
}

// The window is meant for s up to 13; should a wider band reach it, it must not run past its
// thirteen boxes a row.
TEST_F(Form1Test, AWiderBandThanItsBoxesIsHandledSafely) {
  state.s = 20;
  Form1& f = Open();
  EXPECT_EQ(f.Text1->text(), "20");
  EXPECT_EQ(state.s, 20);
  ExpectColoursFor(13);
  PasteInto(f.Text7, "0.03");  // 20 × 0.03 = 0.6
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(state.c(i), 0.03) << i;
  PasteInto(f.Text6, "0.4");
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(state.d(i), 0.4) << i;
  EXPECT_EQ(f.Text2[12]->text(), "0.03");
  EXPECT_EQ(f.Text2[25]->text(), "0.4");
}

TEST_F(Form1Test, DoneBuildsFromTheLastValidValuesAndOpensTheMapGraphs) {
  Form1& f = Open();
  TypeInto(f.Text1, "7");
  SetBoxText(f.Text2[0], "0.3");
  SetBoxText(f.Text2[14], "0.6");
  TypeInto(f.Text3, "0.4");
  QTest::mouseClick(f.Command3, Qt::LeftButton);
  // Invalid entries after the valid ones.
  TypeInto(f.Text1, "abc");
  SetBoxText(f.Text2[1], "0.9");
  SetBoxText(f.Text2[15], "1");
  TypeInto(f.Text3, "0");
  ASSERT_EQ(Message(), kProblemAlpha);

  ModelState expected;
  SetStartValues(expected);
  ASSERT_TRUE(BuildTargetDistribution(expected).ok);
  expected.s = 7;
  expected.c(1) = 0.3;
  expected.d(2) = 0.6;
  expected.alpha = 0.4;
  for (int i = 1; i <= NN; ++i) expected.alphaN(i) = 0.4;
  RebuildModel(expected);

  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_TRUE(windows.IsShown<Form3>());
  EXPECT_EQ(state.s, 7);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.probUp, expected.probUp);
  EXPECT_EQ(state.upBranchWidth, expected.upBranchWidth);
  EXPECT_EQ(state.downBranchWidth, expected.downBranchWidth);
}

TEST_F(Form1Test, HelpOpensTheHelpWindowOnce) {
  Form1& f = Open();
  QTest::mouseClick(f.Command4, Qt::LeftButton);
  ASSERT_TRUE(windows.IsShown<Form11>());
  Form11* help = windows.Find<Form11>();
  QTest::mouseClick(f.Command4, Qt::LeftButton);
  EXPECT_EQ(windows.Find<Form11>(), help);
  EXPECT_TRUE(windows.IsShown<Form1>());
}

// "Larger s and graphical design of c's and d's " moves on to the design window without building:
// the values edited here are what it shows.
TEST_F(Form1Test, TheGraphicalDesignButtonMovesOnWithTheEditedValuesAndBuildsNothing) {
  Form1& f = Open();
  TypeInto(f.Text1, "9");
  PasteInto(f.Text2[2], "0.2");
  PasteInto(f.Text2[15], "0.3");
  const auto before = state.transMatrix;
  testing::Click(f.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  ASSERT_TRUE(windows.IsShown<Form8>());
  EXPECT_EQ(state.s, 9);
  EXPECT_EQ(state.c(3), 0.2);
  EXPECT_EQ(state.d(3), 0.3);
  EXPECT_EQ(state.transMatrix, before);
  const Form8& design = *windows.Find<Form8>();
  EXPECT_EQ(design.Text1->text(), "9");
  EXPECT_EQ(design.Label3->text(), "9");
}

TEST_F(Form1Test, TheCloseBoxRebuildsNothing) {
  Form1& f = Open();
  const auto before = state.transMatrix;
  TypeInto(f.Text1, "3");
  f.close();
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_EQ(state.s, 3);
  EXPECT_EQ(state.transMatrix, before);
}

}  // namespace
}  // namespace pricemaps::ui
