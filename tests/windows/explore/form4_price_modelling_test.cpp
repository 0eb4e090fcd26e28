// The price modelling window on real widgets: the colour cycle, the paths it draws and where they
// end, "Save" and its "Saved", the empirical density counts, long work that is cancelled, and
// what a new visit of the window resets.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <initializer_list>
#include <set>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/window_test.h"
#include "windows/common/long_task.h"
#include "windows/common/number_text.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui::testing {
namespace {

class Form4Test : public BuiltModelTest {
 protected:
  // Whether the random sequence stands exactly `draws` numbers after where it stood at `from`:
  // the window took one draw per random step and no more.
  static bool StandsDrawsAfter(RandomSource from, RandomSource now, long long draws) {
    for (long long i = 0; i < draws; ++i) from.Next();
    return from.Next() == now.Next();
  }
  // Whether the last piece of a path of `pieces` pieces ends at the price the path ended with.
  bool LastPieceEndsAtTheCurrentPrice(Form4& form, long long pieces, int colour) const {
    return ColourNear(form.Picture1->Image(),
                      form.Picture1->ToPixel(static_cast<double>(pieces + 1), state.currentValue),
                      colour);
  }

  QTemporaryDir dir;
};

TEST_F(Form4Test, LoadShowsItsStartValues) {
  state.saveCount = 250;
  state.fileName = "kept.txt";
  Form4& form = Open<Form4>();
  EXPECT_EQ(form.Text1->text(), "10");
  EXPECT_EQ(state.initialValue, 10);
  EXPECT_EQ(form.Text2->text(), "1000");
  EXPECT_EQ(state.iterations, 1000);
  EXPECT_EQ(form.Text3->text(), "250");
  EXPECT_EQ(form.Text4->text(), "kept.txt");
  EXPECT_EQ(form.Label2->text(), "20");
  EXPECT_EQ(form.Label3->text(), "0");
  EXPECT_TRUE(form.Option2->isChecked());
  EXPECT_FALSE(form.Option1->isChecked());
  EXPECT_EQ(state.oneColor, 0);
  EXPECT_EQ(state.colorIndex, 11);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleLeft(), -0.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), 1000.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleTop(), 20.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleBottom(), -0.005);
  // A new number of iterations sets the scale anew.
  TypeInto(form.Text2, "50");
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), 50.005);
}

// The scale labels beside the plot reach into its left edge; the plot lies over them, whole.
TEST_F(Form4Test, ThePlotIsWholeAlongItsLeftEdgeBesideTheScaleLabels) {
  Form4& form = Open<Form4>();
  const QImage shot = form.grab().toImage();
  const QRect plot = form.Picture1->geometry();
  ASSERT_TRUE(plot.intersects(form.Label2->geometry()));
  int blue = 0;
  for (int y = plot.top(); y <= plot.bottom(); ++y) {
    blue += shot.pixelColor(plot.left(), y) == kPlotBackground ? 1 : 0;
  }
  EXPECT_EQ(blue, plot.height());
  // The labels still show their green beside the plot.
  EXPECT_EQ(shot.pixelColor(plot.left() - 1, form.Label2->geometry().center().y()), kWindowGreen);
  EXPECT_EQ(shot.pixelColor(plot.left() - 1, form.Label3->geometry().center().y()), kWindowGreen);
}

TEST_F(Form4Test, DrawCyclesThroughTheFifteenColoursAndOneColourModeUsesLightRed) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text2, "20");
  std::vector<int> colours;
  for (int k = 0; k < 15; ++k) {
    Click(form.Command1);
    colours.push_back(state.drawColor);
  }
  EXPECT_EQ(colours, (std::vector<int>{13, 15, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11}));

  Click(form.Command5);
  Click(form.Command1);
  EXPECT_EQ(state.drawColor, 13);
  EXPECT_GT(CountPixels(form.Picture1->Image(), 13), 0);

  Click(form.Option1);
  EXPECT_EQ(state.oneColor, 1);
  EXPECT_EQ(state.drawColor, 12);
  Click(form.Command5);
  Click(form.Command1);
  Click(form.Command1);
  EXPECT_EQ(state.drawColor, 12);
  EXPECT_EQ(state.colorIndex, 2) << "the cycle advances in one-colour mode too";
  const QImage oneColour = form.Picture1->Image();
  EXPECT_GT(CountPixels(oneColour, 12), 0);
  EXPECT_EQ(CountPixels(oneColour, 15) + CountPixels(oneColour, 2), 0);

  Click(form.Option2);
  EXPECT_EQ(state.oneColor, 0);
  Click(form.Command1);
  EXPECT_EQ(state.drawColor, 4);
}

struct IterationsCase {
  const char* text;
  long long lines;
};

class Form4IterationsTest : public Form4Test, public ::testing::WithParamInterface<IterationsCase> {};

TEST_P(Form4IterationsTest, DrawTakesOneStepFewerThanItsPointsAndEndsAtTheLastPrice) {
  const IterationsCase& c = GetParam();
  Form4& form = Open<Form4>();
  TypeInto(form.Text2, c.text);
  const ModelState before = state;
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), c.lines);
  EXPECT_TRUE(StandsDrawsAfter(before.random, state.random, c.lines));
  if (c.lines > 0) {
    EXPECT_TRUE(LastPieceEndsAtTheCurrentPrice(form, c.lines, state.drawColor));
  } else {
    EXPECT_EQ(state.currentValue, 0);
  }
  const double expected = state.currentValue;

  // "Continue drawing" goes on from there, on a cleared plot and in light red; after a drawing
  // that took no step it starts at the price 0.0001.
  TypeInto(form.Text2, "40");
  const ModelState beforeContinuing = state;
  Click(form.Command2);
  EXPECT_TRUE(StandsDrawsAfter(beforeContinuing.random, state.random, 39));
  EXPECT_TRUE(LastPieceEndsAtTheCurrentPrice(form, 39, 12));
  EXPECT_EQ(form.Picture1->LineCount(), 39);
  const QImage image = form.Picture1->Image();
  const QRgb back = kPlotBackground.rgb();
  const QRgb red = PaletteColour(12).rgb();
  int redPixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ASSERT_TRUE(image.pixel(x, y) == back || image.pixel(x, y) == red) << x << "," << y;
      redPixels += image.pixel(x, y) == red;
    }
  }
  EXPECT_GT(redPixels, 0);
  // It is drawn again from step number 1, starting at the end of the last path.
  const double startPrice = state.KK * StartPoint(state, c.lines > 0 ? expected : 0);
  EXPECT_TRUE(ColourNear(image, form.Picture1->ToPixel(1, startPrice), 12));
}

INSTANTIATE_TEST_SUITE_P(Counts, Form4IterationsTest,
                         ::testing::Values(IterationsCase{"1000", 999}, IterationsCase{"2", 1},
                                           IterationsCase{"1", 0}, IterationsCase{"0", 0},
                                           IterationsCase{"", 0}, IterationsCase{"abc", 0},
                                           IterationsCase{"-5", 0}, IterationsCase{"10.7", 9}),
                         [](const auto& info) { return TestNameOf(info.param.text); });

TEST_F(Form4Test, EachDrawAddsAPathFromTheSameStart) {
  Form4& form = Open<Form4>();
  Click(form.Command1);
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), 2 * 999);
  const QImage image = form.Picture1->Image();
  EXPECT_GT(CountPixels(image, 13), 0);
  EXPECT_GT(CountPixels(image, 15), 0);
  Click(form.Command5);
  EXPECT_EQ(form.Picture1->LineCount(), 0);
  EXPECT_EQ(CountPixels(form.Picture1->Image(), 15), 0);
}

TEST_F(Form4Test, AStartBelowTheRangeStaysOutsideThePlot) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text1, "-5");
  Click(form.Command1);
  // Below 0 the maps leave a point in place: the path keeps its price, under the plotted range.
  EXPECT_DOUBLE_EQ(state.currentValue, -5 + 0.0001);
  const QImage image = form.Picture1->Image();
  EXPECT_EQ(CountPixels(image, 13), 0);
  // Its visits all count in the lowest cell, as those of a start above the range count in the
  // highest.
  Click(form.Command6);
  EXPECT_EQ(state.empiricalDensity(1), Form4::kEmpiricalSteps);
}

TEST_F(Form4Test, PricesBeyondWhatAPictureCanHoldAreNotDrawn) {
  state.KK = 1e300;
  Form4& form = Open<Form4>();
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), 0);
  EXPECT_TRUE(std::isfinite(state.currentValue));
  EXPECT_GT(state.currentValue, 0);
}

// A start so far beyond the range that its cents overflow (KK * (x * 100) with KK 20) is refused
// where it is typed: the initial value stays, and neither a drawing nor a save holds infinity.
TEST_F(Form4Test, InitialValueWhosePricesWouldOverflowIsRefused) {
  Form4& form = Open<Form4>();
  PasteInto(form.Text1, "1e307");
  EXPECT_EQ(state.initialValue, 10);
  EXPECT_EQ(form.SaveProblem->text(), "Problem with initial value  !!!");
  const QString path = dir.filePath("run.txt");
  TypeInto(form.Text4, path);
  TypeInto(form.Text3, "3");
  Click(form.Command1);
  EXPECT_TRUE(std::isfinite(state.currentValue));
  Click(form.Command4);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  EXPECT_FALSE(content.contains("inf"));
  EXPECT_FALSE(content.contains("nan"));
  // Far beyond the range but within what the arithmetic holds, a start is taken: its path keeps
  // its price.
  PasteInto(form.Text1, "1e300");
  EXPECT_EQ(state.initialValue, 1e300);
  EXPECT_EQ(form.SaveProblem->text(), "Start above KK: the price stays there  !!!");
  Click(form.Command1);
  EXPECT_TRUE(std::isfinite(state.currentValue));
}

// A start whose point (v + 0.0001)/KK lies above 1 is taken as typed and drawn with the given
// arithmetic, but no map moves it: the message place says so, as soon as it is typed and again
// when it is drawn, and the tooltip says why. A start inside the range says nothing.
TEST_F(Form4Test, AStartAboveTheRangeIsWarnedAbout) {
  Form4& form = Open<Form4>();
  const struct {
    const char* typed;
    bool warned;
  } cases[] = {{"20", true}, {"19.99995", true}, {"19.9999", true}, {"19.9998", false}, {"0", false}, {"25", true}};
  for (const auto& c : cases) {
    TypeInto(form.Text1, c.typed);
    EXPECT_EQ(state.initialValue, ReadNumber(QString::fromUtf8(c.typed))) << c.typed;
    EXPECT_EQ(form.SaveProblem->text(), c.warned ? "Start above KK: the price stays there  !!!" : "") << c.typed;
    Click(form.Command1);
    EXPECT_EQ(form.SaveProblem->text(), c.warned ? "Start above KK: the price stays there  !!!" : "") << c.typed;
    if (c.warned) {
      EXPECT_TRUE(form.SaveProblem->toolTip().contains("the path stays at its start")) << c.typed;
      // The path keeps its start point: KK * x with x = (v + 0.0001)/KK.
      EXPECT_EQ(state.currentValue, state.KK * ((state.initialValue + 0.0001) / state.KK)) << c.typed;
    }
  }
}

// A start accepted under one KK is drawn under another: the lognormal window may have narrowed
// the price range since it was typed, or since the last path ended. "Draw" from the initial value
// and "Continue drawing" from the last price then draw nothing and say why, rather than overflow
// the start point (v + 0.0001) / KK.
TEST_F(Form4Test, AStartThatOverflowsUnderANewKKIsNotDrawn) {
  Form4& form = Open<Form4>();
  PasteInto(form.Text1, "1e300");
  ASSERT_EQ(state.initialValue, 1e300);
  state.KK = 1e-300;
  state.mu = -690;  // the law's mass within the new range
  ASSERT_TRUE(BuildTargetDistribution(state));
  RebuildModel(state);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{form.Command1, form.Command2}) {
    SCOPED_TRACE(button->text().toStdString());
    state.currentValue = 1e300;
    const long long lines = form.Picture1->LineCount();
    Click(button);
    EXPECT_EQ(state.currentValue, 1e300);
    EXPECT_EQ(form.SaveProblem->text(), "Problem with initial value  !!!");
    EXPECT_LE(form.Picture1->LineCount(), lines);
    SaveScreenshot(form, "Form4-start-overflows");
    form.SaveProblem->clear();
  }
}

TEST_F(Form4Test, SaveWritesTheRunFileAndSaysSaved) {
  Form4& form = Open<Form4>();
  const QString path = dir.filePath("run.txt");
  TypeInto(form.Text4, path);
  EXPECT_EQ(state.fileName, path.toStdString());
  Click(form.Command1);
  const long long lines = form.Picture1->LineCount();
  const double current = state.currentValue;
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "Saved");
  EXPECT_TRUE(form.SaveProblem->text().isEmpty());
  EXPECT_EQ(CountLines(path), 10470);
  // Saving changes neither the path on the screen nor where it ends.
  EXPECT_EQ(form.Picture1->LineCount(), lines);
  EXPECT_EQ(state.currentValue, current);

  TypeInto(form.Text3, "0");
  Click(form.Command4);
  EXPECT_EQ(CountLines(path), 418 + 4 * 13);
}

class Form4SavedTest : public Form4Test, public ::testing::WithParamInterface<int> {};

TEST_P(Form4SavedTest, TypingIntoAnyBoxRemovesSaved) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text4, dir.filePath("run.txt"));
  TypeInto(form.Text3, "10");
  Click(form.Command4);
  ASSERT_EQ(form.Label6->text(), "Saved");
  QLineEdit* boxes[] = {form.Text1, form.Text2, form.Text3, form.Text4};
  QTest::keyClicks(boxes[GetParam()], "5");
  EXPECT_EQ(form.Label6->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, Form4SavedTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Box" + std::to_string(info.param); });

TEST_F(Form4Test, DrawingAgainRemovesSavedClearingAndCountingDoNot) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text4, dir.filePath("run.txt"));
  TypeInto(form.Text3, "10");
  Click(form.Command4);
  for (QPushButton* button : {form.Command5, form.Command6}) {
    Click(button);
    EXPECT_EQ(form.Label6->text(), "Saved");
  }
  for (QPushButton* button : {form.Command1, form.Command2}) {
    Click(form.Command4);
    ASSERT_EQ(form.Label6->text(), "Saved");
    Click(button);
    EXPECT_EQ(form.Label6->text(), "");
  }
}

TEST_F(Form4Test, ASaveThatCannotWriteSaysWhyAndKeepsWhatWasThere) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text3, "10");
  // A folder that does not exist, under a long name: the warning says why in words that fit
  // its place; the tooltip names the file as well.
  const QString missing =
      dir.filePath("a-folder-that-is-not-there/and-another-one/run-of-the-model.txt");
  TypeInto(form.Text4, missing);
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_EQ(form.SaveProblem->text(), "Not saved: No such file or directory");
  EXPECT_TRUE(form.SaveProblem->toolTip().contains(missing));
  EXPECT_TRUE(form.rect().contains(form.SaveProblem->geometry()));
  EXPECT_LE(form.SaveProblem->heightForWidth(form.SaveProblem->width()),
            form.SaveProblem->height());
  EXPECT_FALSE(QDir(dir.filePath("a-folder-that-is-not-there")).exists());

  // A name that is taken by a folder: the folder and what it holds stay.
  ASSERT_TRUE(QDir(dir.path()).mkpath("taken"));
  QFile inside(dir.filePath("taken/keep.txt"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write("keep");
  inside.close();
  TypeInto(form.Text4, dir.filePath("taken"));
  EXPECT_TRUE(form.SaveProblem->text().isEmpty()) << "a text change clears the warning";
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_FALSE(form.SaveProblem->text().isEmpty());
  EXPECT_EQ(FileContents(dir.filePath("taken/keep.txt")), "keep");

  // The next save that works says so and removes the warning.
  TypeInto(form.Text4, dir.filePath("run.txt"));
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "Saved");
  EXPECT_TRUE(form.SaveProblem->text().isEmpty());
}

TEST_F(Form4Test, ASaveThatFailsTakesAwayTheSavedOfTheSaveBefore) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text3, "10");
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  TypeInto(form.Text4, dir.filePath("sub/run.txt"));
  Click(form.Command4);
  ASSERT_EQ(form.Label6->text(), "Saved");
  // The folder goes away behind the window's back; no box changes.
  ASSERT_TRUE(QDir(dir.filePath("sub")).removeRecursively());
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_EQ(form.SaveProblem->text(), "Not saved: No such file or directory");
}

TEST_F(Form4Test, TwoEmpiricalDensityPressesCount600000VisitsAndShowTheDensityWindow) {
  Form4& form = Open<Form4>();
  Click(form.Command1);
  const double current = state.currentValue;
  const long long lines = form.Picture1->LineCount();
  Click(form.Command6);
  EXPECT_TRUE(windows.IsShown<Form5>());
  windows.Close<Form5>();
  QApplication::processEvents();
  Click(form.Command6);
  EXPECT_TRUE(windows.IsShown<Form5>());
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += state.empiricalDensity(i);
  EXPECT_EQ(total, 2.0 * Form4::kEmpiricalSteps);
  // The counts start at the start point, in its cell.
  EXPECT_GE(state.empiricalDensity(UnitCell(StartPoint(state, state.initialValue))), 2);
  // Counting neither draws nor moves the end of the path.
  EXPECT_EQ(state.currentValue, current);
  EXPECT_EQ(form.Picture1->LineCount(), lines);
}

TEST_F(Form4Test, EmpiricalDensityCountsEachPointInItsCellBeforeItsStep) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text1, "3.7");
  state.empiricalDensity(7) = 5;  // counts of an earlier run stay and grow
  const ModelState before = state;
  Click(form.Command6);
  // Each step counts one point, the start point first in its cell, and no count goes down.
  double added = 0;
  for (int i = 1; i <= NN; ++i) {
    ASSERT_GE(state.empiricalDensity(i), before.empiricalDensity(i)) << "cell " << i;
    added += state.empiricalDensity(i) - before.empiricalDensity(i);
  }
  EXPECT_EQ(added, Form4::kEmpiricalSteps);
  EXPECT_GE(state.empiricalDensity(UnitCell(StartPoint(state, 3.7))), 1);
  EXPECT_GT(state.empiricalDensity(7), 5);
  // One draw per step and no more.
  EXPECT_TRUE(StandsDrawsAfter(before.random, state.random, Form4::kEmpiricalSteps));
}

class Form4LongDrawingTest : public Form4Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Form4LongDrawingTest, ACancelledDrawingKeepsWhatItDrewAndEndsAtItsLastPrice) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text2, GetParam());
  const ModelState before = state;
  CancelWhenProgressShows cancel(&form);
  Click(form.Command1);
  EXPECT_TRUE(cancel.seen()) << "work longer than half a second shows its progress";
  const long long drawn = form.Picture1->LineCount();
  EXPECT_GT(drawn, 1000);
  EXPECT_LT(drawn, 100000000);
  // The path ends at the price of the last piece drawn, so "Continue drawing" carries on there.
  EXPECT_TRUE(StandsDrawsAfter(before.random, state.random, drawn));
  EXPECT_TRUE(LastPieceEndsAtTheCurrentPrice(form, drawn, state.drawColor));
  // The window is usable again at once.
  TypeInto(form.Text2, "30");
  Click(form.Command2);
  EXPECT_EQ(form.Picture1->LineCount(), 29);
}

// Drawings that outlast the half second before the progress shows: ten million steps take about
// that long now, a hundred million surely longer.
INSTANTIATE_TEST_SUITE_P(Huge, Form4LongDrawingTest,
                         ::testing::Values("1e8", "4294967296.5", "1e300"),
                         [](const auto& info) { return TestNameOf(info.param); });

TEST_F(Form4Test, ClosingTheWindowDuringLongWorkStopsTheWorkThenCloses) {
  const QString path = dir.filePath("run.txt");
  // A long drawing, then a long save.
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "drawing");
    Form4& form = Open<Form4>();
    TypeInto(form.Text2, "1e9");
    TypeInto(form.Text3, "1e9");
    TypeInto(form.Text4, path);
    bool closedWhileWorking = false;
    CancelWhenProgressShows closer(&form, [&](QProgressDialog&) {
      form.close();
      closedWhileWorking = windows.IsLoaded<Form4>() && LongTask::Running() != nullptr;
    });
    Click(save ? form.Command4 : form.Command1);
    EXPECT_TRUE(closer.seen());
    EXPECT_TRUE(closedWhileWorking) << "the window waits for its work to stop";
    // The work stopped where it stood and the window went with it.
    EXPECT_EQ(LongTask::Running(), nullptr);
    EXPECT_FALSE(windows.IsLoaded<Form4>());
    QApplication::processEvents();
  }
  EXPECT_GT(state.currentValue, 0) << "the drawing ended at the last price it drew";
  EXPECT_FALSE(QFile::exists(path)) << "the save was cancelled";
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

class Form4LongSaveTest : public Form4Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Form4LongSaveTest, ACancelledSaveLeavesTheEarlierFile) {
  Form4& form = Open<Form4>();
  const QString path = dir.filePath("run.txt");
  TypeInto(form.Text4, path);
  TypeInto(form.Text3, "20");
  Click(form.Command4);
  const QByteArray earlier = FileContents(path);
  ASSERT_EQ(CountLines(path), 418 + 4 * 13 + 20);

  TypeInto(form.Text3, GetParam());
  CancelWhenProgressShows cancel(&form);
  Click(form.Command4);
  EXPECT_TRUE(cancel.seen());
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_FALSE(form.SaveProblem->text().isEmpty());
  EXPECT_EQ(FileContents(path), earlier);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"run.txt"})
      << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Huge, Form4LongSaveTest, ::testing::Values("1e7", "1e9", "1e300"),
                         [](const auto& info) { return TestNameOf(info.param); });

// Past a file-size limit (the program ignores SIGXFSZ, as here) the save fails with the window's
// warning, the earlier file and the window's work stay, and the next save within the limit works.
TEST_F(Form4Test, ASaveBeyondTheFileSizeLimitSaysSoAndTheWorkGoesOn) {
  Form4& form = Open<Form4>();
  const QString path = dir.filePath("run.txt");
  TypeInto(form.Text4, path);
  TypeInto(form.Text3, "0");
  Click(form.Command4);
  const QByteArray earlier = FileContents(path);
  Click(form.Command1);
  const long long lines = form.Picture1->LineCount();

  TypeInto(form.Text3, "100000");
  rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = 65536;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Click(form.Command4);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_EQ(form.SaveProblem->text(), "Not saved: File too large");
  EXPECT_EQ(FileContents(path), earlier);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"run.txt"});
  EXPECT_EQ(form.Picture1->LineCount(), lines);
  TypeInto(form.Text3, "10");
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "Saved");
  EXPECT_EQ(CountLines(path), 418 + 4 * 13 + 10);
}

TEST_F(Form4Test, ANewVisitResetsTheStartButKeepsTheFileSettings) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text1, "3");
  TypeInto(form.Text2, "50");
  TypeInto(form.Text3, "77");
  TypeInto(form.Text4, "other.txt");
  Click(form.Option1);
  Click(form.Command1);
  const double current = state.currentValue;
  Click(form.Command3);
  QApplication::processEvents();
  EXPECT_FALSE(windows.IsLoaded<Form4>());
  EXPECT_TRUE(windows.IsShown<Form2>());

  Form4& again = Open<Form4>();
  EXPECT_EQ(again.Text1->text(), "10");
  EXPECT_EQ(state.initialValue, 10);
  EXPECT_EQ(again.Text2->text(), "1000");
  EXPECT_EQ(again.Text3->text(), "77");
  EXPECT_EQ(again.Text4->text(), "other.txt");
  EXPECT_TRUE(again.Option2->isChecked());
  EXPECT_EQ(state.oneColor, 0);
  EXPECT_EQ(state.colorIndex, 11);
  EXPECT_EQ(state.currentValue, current) << "the last path can still be continued";
}

}  // namespace
}  // namespace pricemaps::ui::testing
