// The price modelling window on real widgets: the colour cycle, the paths it draws and where they
// end, "Save" and its "Saved", the empirical density counts, long work that is cancelled, and
// what a new visit of the window resets.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "explore_fixture.h"
#include "maps/map_evaluation.h"
#include "windows/common/number_text.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui::testing {
namespace {

class Form4Test : public ExploreTest {
 protected:
  // The price a path from `price` reaches after `steps` random steps, computed on a copy of the
  // state as it is now, so the copy draws the same random numbers the window will draw.
  double PriceAfter(double price, long long steps) const {
    ModelState copy = state;
    double x = StartPoint(copy, price);
    for (long long i = 0; i < steps; ++i) x = RandomStep(copy, x);
    return copy.KK * x;
  }

  static long long CountLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray all = file.readAll();
    return all.count("\r\n");
  }
  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
  Type(form.Text2, "50");
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), 50.005);
}

TEST_F(Form4Test, DrawCyclesThroughTheFifteenColoursAndOneColourModeUsesLightRed) {
  Form4& form = Open<Form4>();
  Type(form.Text2, "20");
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
  Type(form.Text2, c.text);
  const double expected = c.lines > 0 ? PriceAfter(state.initialValue, c.lines) : 0;
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), c.lines);
  EXPECT_EQ(state.currentValue, expected);

  // "Continue drawing" goes on from there, on a cleared plot and in light red; after a drawing
  // that took no step it starts at the price 0.0001.
  Type(form.Text2, "40");
  const double continued = PriceAfter(state.currentValue, 39);
  Click(form.Command2);
  EXPECT_EQ(state.currentValue, continued);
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
                                           IterationsCase{"-5", 0}, IterationsCase{"10.7", 9}));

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
  Type(form.Text1, "-5");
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

TEST_F(Form4Test, SaveWritesTheRunFileAndSaysSaved) {
  Form4& form = Open<Form4>();
  const QString path = dir.filePath("run.txt");
  Type(form.Text4, path);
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

  Type(form.Text3, "0");
  Click(form.Command4);
  EXPECT_EQ(CountLines(path), 418 + 4 * 13);
}

class Form4SavedTest : public Form4Test, public ::testing::WithParamInterface<int> {};

TEST_P(Form4SavedTest, TypingIntoAnyBoxRemovesSaved) {
  Form4& form = Open<Form4>();
  Type(form.Text4, dir.filePath("run.txt"));
  Type(form.Text3, "10");
  Click(form.Command4);
  ASSERT_EQ(form.Label6->text(), "Saved");
  QLineEdit* boxes[] = {form.Text1, form.Text2, form.Text3, form.Text4};
  QTest::keyClicks(boxes[GetParam()], "5");
  EXPECT_EQ(form.Label6->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, Form4SavedTest, ::testing::Values(0, 1, 2, 3));

TEST_F(Form4Test, DrawingAgainRemovesSavedClearingAndCountingDoNot) {
  Form4& form = Open<Form4>();
  Type(form.Text4, dir.filePath("run.txt"));
  Type(form.Text3, "10");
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
  Type(form.Text3, "10");
  // A folder that does not exist, under a long name: the warning says why in words that fit
  // its place; the tooltip names the file as well.
  const QString missing =
      dir.filePath("a-folder-that-is-not-there/and-another-one/run-of-the-model.txt");
  Type(form.Text4, missing);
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
  Type(form.Text4, dir.filePath("taken"));
  EXPECT_TRUE(form.SaveProblem->text().isEmpty()) << "a text change clears the warning";
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_FALSE(form.SaveProblem->text().isEmpty());
  EXPECT_EQ(Contents(dir.filePath("taken/keep.txt")), "keep");

  // The next save that works says so and removes the warning.
  Type(form.Text4, dir.filePath("run.txt"));
  Click(form.Command4);
  EXPECT_EQ(form.Label6->text(), "Saved");
  EXPECT_TRUE(form.SaveProblem->text().isEmpty());
}

TEST_F(Form4Test, ASaveThatFailsTakesAwayTheSavedOfTheSaveBefore) {
  Form4& form = Open<Form4>();
  Type(form.Text3, "10");
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  Type(form.Text4, dir.filePath("sub/run.txt"));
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
  Type(form.Text1, "3.7");
  state.empiricalDensity(7) = 5;  // counts of an earlier run stay and grow
  // The same run on a copy of the state: the cell of the start point counts, then each point's
  // cell before the step taken from it; the point after the last step does not.
  ModelState replay = state;
  double x = StartPoint(replay, 3.7);
  for (int n = 0; n < Form4::kEmpiricalSteps; ++n) {
    const int j = UnitCell(x);
    replay.empiricalDensity(j) = replay.empiricalDensity(j) + 1;
    x = RandomStep(replay, x);
  }
  Click(form.Command6);
  for (int i = 1; i <= NN; ++i) {
    ASSERT_EQ(state.empiricalDensity(i), replay.empiricalDensity(i)) << "cell " << i;
  }
  EXPECT_GT(state.empiricalDensity(7), 5);
  // One draw per step and no more.
  EXPECT_EQ(state.random.Next(), replay.random.Next());
}

class Form4LongDrawingTest : public Form4Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Form4LongDrawingTest, ACancelledDrawingKeepsWhatItDrewAndEndsAtItsLastPrice) {
  Form4& form = Open<Form4>();
  Type(form.Text2, GetParam());
  const ModelState before = state;
  CancelWhenProgressShows cancel(&form);
  Click(form.Command1);
  EXPECT_TRUE(cancel.seen()) << "work longer than half a second shows its progress";
  const long long drawn = form.Picture1->LineCount();
  EXPECT_GT(drawn, 1000);
  EXPECT_LT(drawn, 100000000);
  // The path ends at the price of the last piece drawn, so "Continue drawing" carries on there.
  ModelState replay = before;
  double x = StartPoint(replay, replay.initialValue);
  for (long long i = 0; i < drawn; ++i) x = RandomStep(replay, x);
  EXPECT_EQ(state.currentValue, replay.KK * x);
  EXPECT_EQ(state.random.Next(), replay.random.Next());
  // The window is usable again at once.
  Type(form.Text2, "30");
  Click(form.Command2);
  EXPECT_EQ(form.Picture1->LineCount(), 29);
}

INSTANTIATE_TEST_SUITE_P(Huge, Form4LongDrawingTest,
                         ::testing::Values("1e7", "4294967296.5", "1e300"));

TEST_F(Form4Test, ClosingTheWindowDuringLongWorkStopsTheWorkThenCloses) {
  const QString path = dir.filePath("run.txt");
  // A long drawing, then a long save.
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "drawing");
    Form4& form = Open<Form4>();
    Type(form.Text2, "1e9");
    Type(form.Text3, "1e9");
    Type(form.Text4, path);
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
  Type(form.Text4, path);
  Type(form.Text3, "20");
  Click(form.Command4);
  const QByteArray earlier = Contents(path);
  ASSERT_EQ(CountLines(path), 418 + 4 * 13 + 20);

  Type(form.Text3, GetParam());
  CancelWhenProgressShows cancel(&form);
  Click(form.Command4);
  EXPECT_TRUE(cancel.seen());
  EXPECT_EQ(form.Label6->text(), "");
  EXPECT_FALSE(form.SaveProblem->text().isEmpty());
  EXPECT_EQ(Contents(path), earlier);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"run.txt"})
      << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Huge, Form4LongSaveTest, ::testing::Values("1e7", "1e9", "1e300"));

TEST_F(Form4Test, ANewVisitResetsTheStartButKeepsTheFileSettings) {
  Form4& form = Open<Form4>();
  Type(form.Text1, "3");
  Type(form.Text2, "50");
  Type(form.Text3, "77");
  Type(form.Text4, "other.txt");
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
