#include "windows/setup/form2_lognormal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/run_file.h"
#include "plots/palette.h"
#include "support/window_test.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form8_cd_design.h"

namespace pricemaps::ui {
namespace {

using testing::ColourNear;
using testing::CountPixels;
using testing::ProgramEndsAfter;
using testing::TopmostPixel;
using testing::TypeInto;

const QColor kYellow = PaletteColour(14);
const QColor kWhite = PaletteColour(15);

// The model inputs that a load may change and a refused one must leave alone.
struct Inputs {
  double mu, sigma, KK, alpha;
  int s;
  Table<double, 0, kMaxS> c, d;
  Table<double, 1, NN> alphaN;
  bool operator==(const Inputs&) const = default;
};
Inputs InputsOf(const ModelState& m) {
  return {m.mu, m.sigma, m.KK, m.alpha, m.s, m.c, m.d, m.alphaN};
}

class Form2Test : public testing::WindowTest {
 protected:
  Form2& Open() { return WindowTest::Open<Form2>(); }
  bool NothingBuilt() const {
    for (int i = 1; i <= NN; ++i)
      for (int j = 1; j <= NN; ++j)
        if (state.transMatrix(i, j) != 0) return false;
    return true;
  }
};

TEST_F(Form2Test, OpensWithTheStartValuesAndTheirLaw) {
  Form2& f = Open();
  EXPECT_EQ(f.Text1->text(), "2.3");
  EXPECT_EQ(f.Text2->text(), "1");
  EXPECT_EQ(f.Text3->text(), "20");
  EXPECT_EQ(f.Text4->text(), "mydata.txt");
  EXPECT_EQ(f.windowTitle(), "        Lognormal Distribution");
  EXPECT_EQ(f.size(), QSize(610, 487));
  EXPECT_EQ(state.mu, 2.3);
  EXPECT_EQ(state.sigma, 1);
  EXPECT_EQ(state.KK, 20);
  EXPECT_NEAR(state.probMax, 0.0087144, 5e-8);
  EXPECT_NEAR(state.densityMax, 0.065942, 5e-7);
  EXPECT_EQ(f.Label4->text(), "");
  // 199 yellow and 199 white segments, nothing else.
  EXPECT_EQ(f.Picture1->LineCount(), 398);
  EXPECT_EQ(f.Picture1->ScaleLeft(), -0.005);
  EXPECT_EQ(f.Picture1->ScaleRight(), 200.005);
  EXPECT_EQ(f.Picture1->ScaleTop(), state.probMax + 0.005);
  EXPECT_EQ(f.Picture1->ScaleBottom(), -0.005);
}

TEST_F(Form2Test, ControlsHaveTheirCaptionsPlacesFontsAndColours) {
  Form2& f = Open();
  const QColor system;  // left to the system
  testing::ExpectControlTable({
      {f.Label1, " mu", 240, 240, 855, 375, testing::kDefaultPoints, false, kPaleYellow},
      {f.Text1, nullptr, 1200, 240, 855, 375, testing::kDefaultPoints, false, system},
      {f.Label2, " sigma", 2520, 240, 855, 375, testing::kDefaultPoints, false, kPaleYellow},
      {f.Text2, nullptr, 3480, 240, 855, 375, testing::kDefaultPoints, false, system},
      {f.Label3, " KK", 4800, 240, 855, 375, testing::kDefaultPoints, false, kPaleYellow},
      {f.Text3, nullptr, 5760, 240, 855, 375, testing::kDefaultPoints, false, system},
      {f.Command1, "Redraw", 7080, 120, 1815, 615, 12, true, system},
      {f.Picture1, nullptr, 120, 840, 8895, 5655, testing::kDefaultPoints, false, system},
      {f.Command3, "Option:load input data from file", 120, 6600, 2895, 615, 8.25, true, system},
      {f.Text4, nullptr, 3120, 6720, 1815, 375, testing::kDefaultPoints, false, system},
      {f.Command2, "Continue", 6840, 6600, 2175, 495, 9.75, true, system},
  });
  testing::ExpectWindow(f, "        Lognormal Distribution", 9150, 7305);
  EXPECT_EQ(f.Picture1->BackColour(), kPlotBackground);
  EXPECT_TRUE(f.autoFillBackground());
  EXPECT_EQ(f.palette().color(QPalette::Window), kWindowGreen);
  // The warning text is red and lies clear of every control of the table.
  EXPECT_EQ(f.Label4->palette().color(QPalette::WindowText), kWarningRed);
  for (QWidget* other : {static_cast<QWidget*>(f.Text4), static_cast<QWidget*>(f.Command2),
                         static_cast<QWidget*>(f.Picture1), static_cast<QWidget*>(f.Command3)}) {
    EXPECT_FALSE(f.Label4->geometry().intersects(other->geometry()));
  }
  EXPECT_TRUE(f.rect().contains(f.Label4->geometry()));
}

TEST_F(Form2Test, PlotsTheProbabilitiesAndTheScaledDensity) {
  Form2& f = Open();
  const QImage image = f.Picture1->Image();
  EXPECT_GT(CountPixels(image, kYellow), 50);
  EXPECT_GT(CountPixels(image, kWhite), 300);
  // Both lines reach probMax (the white one at cell 38, whose left end is the density's highest
  // right end), 0.005 below the top edge: about 100 of the picture's 377 rows.
  const double peakRow = f.Picture1->ToPixel(37, state.probMax).y();
  EXPECT_NEAR(peakRow, 0.005 / (state.probMax + 0.01) * f.Picture1->height(), 1e-9);
  QPoint top = TopmostPixel(image, kWhite);
  QPoint topYellow = TopmostPixel(image, kYellow);
  const int topRow = std::min(top.y() < 0 ? 9999 : top.y(), topYellow.y() < 0 ? 9999 : topYellow.y());
  EXPECT_NEAR(topRow, peakRow, 1.0);
  // The line y = 0 lies at about 27 % of the height above the bottom: the white line starts there.
  const QPointF start = f.Picture1->ToPixel(1, 0);
  EXPECT_NEAR(1.0 - start.y() / f.Picture1->height(), 0.27, 0.005);
  EXPECT_TRUE(ColourNear(image, start, kWhite));
}

// A wide law is drawn and used as built; the warning space gives its distance from the exact
// lognormal cell masses, the tooltip the whole note, and a law close to them clears it.
TEST_F(Form2Test, ACellLawFarFromTheLognormalLawIsDrawnWithItsDeparture) {
  Form2& f = Open();
  TypeInto(f.Text2, "5");
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.Label4->text(), "Cells 0.031 off the lognormal");
  EXPECT_TRUE(f.Label4->toolTip().startsWith("the cell law lies 0.0314454244366365 in total variation"))
      << f.Label4->toolTip().toStdString();
  EXPECT_GT(f.Picture1->LineCount(), 0);
  TypeInto(f.Text2, "1");
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.Label4->text(), "");
}

TEST_F(Form2Test, NegativeSigmaDrawsOnlyTheProbabilitiesAndSaysWhy) {
  Form2& f = Open();
  TypeInto(f.Text2, "-1");
  EXPECT_EQ(state.sigma, -1);
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(state.densityMax, 0);
  EXPECT_NEAR(state.probMax, 0.0087144, 5e-8);
  EXPECT_EQ(f.Picture1->LineCount(), 199);
  const QImage image = f.Picture1->Image();
  EXPECT_EQ(CountPixels(image, kWhite), 0);
  // The yellow line alone now shows its peak: cell 37, 0.005 below the top edge.
  const QPoint top = TopmostPixel(image, kYellow);
  const QPointF peak = f.Picture1->ToPixel(37, state.probMax);
  EXPECT_NEAR(top.y(), peak.y(), 1.0);
  // The top row's yellow run (the law is flat near its peak) holds the pixel of cell 37.
  int last = top.x();
  while (image.pixelColor(last + 1, top.y()) == kYellow) ++last;
  EXPECT_LE(top.x(), peak.x());
  EXPECT_GE(last + 1, peak.x());
  EXPECT_LT(last - top.x(), 12);
  EXPECT_EQ(f.Label4->text(), "Problem with value of sigma  !!!");
  // "Continue" agrees with the warning: it builds nothing and the window stays.
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_TRUE(windows.IsShown<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_TRUE(NothingBuilt());
  EXPECT_EQ(f.Label4->text(), "Problem with value of sigma  !!!");
  EXPECT_EQ(state.sigma, -1);
  // Its absolute value is taken, and builds the model of the same law.
  TypeInto(f.Text2, "1");
  ModelState expected = state;
  ASSERT_TRUE(BuildTargetDistribution(expected).ok);
  RebuildModel(expected);
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  EXPECT_TRUE(windows.IsShown<Form1>());
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
}

// The warning of an unscaled density holds whatever the box held before "Continue": a sigma
// typed after the last "Redraw" is judged by "Continue" itself.
TEST_F(Form2Test, ContinueRefusesANegativeSigmaTypedAfterTheLastDrawing) {
  Form2& f = Open();
  ASSERT_EQ(f.Label4->text(), "");
  TypeInto(f.Text2, "-0.5");
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_TRUE(windows.IsShown<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_TRUE(NothingBuilt());
  EXPECT_EQ(f.Label4->text(), "Problem with value of sigma  !!!");
  EXPECT_FALSE(f.Label4->toolTip().isEmpty());
}

TEST_F(Form2Test, ALawTooNarrowForItsDensityDrawsOnlyTheProbabilities) {
  Form2& f = Open();
  TypeInto(f.Text2, "0.00001");  // the law sits inside one cell, the density is 0 at every cell end
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(state.densityMax, 0);
  EXPECT_GT(state.probMax, 0.99);
  EXPECT_EQ(f.Picture1->LineCount(), 199);
  EXPECT_EQ(CountPixels(f.Picture1->Image(), kWhite), 0);
  EXPECT_GT(CountPixels(f.Picture1->Image(), kYellow), 0);
  EXPECT_EQ(f.Label4->text(), "Problem with value of sigma  !!!");
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_TRUE(windows.IsShown<Form2>());
  EXPECT_TRUE(NothingBuilt());
  // Back to a law with a density: the warning goes.
  TypeInto(f.Text2, "1");
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.Label4->text(), "");
  EXPECT_EQ(f.Picture1->LineCount(), 398);
}

TEST_F(Form2Test, TypingStoresEachKeystrokeButDoesNotRedraw) {
  Form2& f = Open();
  const QImage before = f.Picture1->Image();
  f.Text1->setFocus();
  f.Text1->selectAll();
  std::vector<double> stored;
  for (const char* key : {"2", ".", "5"}) {
    QTest::keyClicks(f.Text1, key);
    stored.push_back(state.mu);
  }
  EXPECT_EQ(stored, (std::vector<double>{2, 2, 2.5}));
  TypeInto(f.Text1, "abc");
  EXPECT_EQ(state.mu, 0);
  TypeInto(f.Text3, "40");
  EXPECT_EQ(state.KK, 40);
  EXPECT_EQ(f.Picture1->Image(), before);
  EXPECT_NEAR(state.probMax, 0.0087144, 5e-8);  // the law is not recomputed either

  QTest::mouseClick(f.Command1, Qt::LeftButton);
  ModelState expected = state;
  expected.mu = 0;
  expected.KK = 40;
  ASSERT_TRUE(BuildTargetDistribution(expected).ok);
  EXPECT_EQ(state.probMax, expected.probMax);
  EXPECT_EQ(state.targetProb, expected.targetProb);
  EXPECT_EQ(state.priceStep, 0.2);
  EXPECT_NE(f.Picture1->Image(), before);
  EXPECT_EQ(f.Picture1->LineCount(), 398);
  EXPECT_EQ(f.Picture1->ScaleTop(), expected.probMax + 0.005);
}

struct RefusedLaw {
  const char* name;
  int box;  // 1 mu, 2 sigma, 3 KK
  const char* text;
  const char* warningStart;
};

class Form2RefusedLaw : public Form2Test, public ::testing::WithParamInterface<RefusedLaw> {};

TEST_P(Form2RefusedLaw, WarnsDrawsNothingAndBuildsNothing) {
  const RefusedLaw& c = GetParam();
  Form2& f = Open();
  QLineEdit* box = c.box == 1 ? f.Text1 : c.box == 2 ? f.Text2 : f.Text3;
  const auto lawBefore = state.targetProb;
  TypeInto(box, c.text);
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_TRUE(f.Label4->text().startsWith(c.warningStart)) << f.Label4->text().toStdString();
  EXPECT_TRUE(f.Label4->text().endsWith("  !!!"));
  EXPECT_EQ(f.Picture1->LineCount(), 0);
  EXPECT_EQ(CountPixels(f.Picture1->Image(), kPlotBackground),
            f.Picture1->Image().width() * f.Picture1->Image().height());
  EXPECT_EQ(state.targetProb, lawBefore);  // the refused law left the model's law alone

  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_TRUE(windows.IsShown<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_TRUE(NothingBuilt());

  // A usable value again: the warning goes and the plot comes back.
  TypeInto(f.Text1, "2.3");
  TypeInto(f.Text2, "1");
  TypeInto(f.Text3, "20");
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.Label4->text(), "");
  EXPECT_EQ(f.Picture1->LineCount(), 398);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Form2RefusedLaw,
    ::testing::Values(RefusedLaw{"KKZero", 3, "0", "Problem with value of KK  !!!"},
                      RefusedLaw{"KKNegative", 3, "-20", "Problem with value of KK  !!!"},
                      RefusedLaw{"KKText", 3, "abc", "Problem with value of KK  !!!"},
                      RefusedLaw{"SigmaZero", 2, "0", "Problem with value of sigma  !!!"},
                      RefusedLaw{"NoMassInRange", 1, "1000", "Problem with the law: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form2Test, OpeningOnAnUnusableLawWarnsAndDrawsNothing) {
  state.KK = -1;
  Form2& f = Open();
  EXPECT_EQ(f.Text3->text(), "-1");
  EXPECT_EQ(f.Label4->text(), "Problem with value of KK  !!!");
  EXPECT_EQ(f.Picture1->LineCount(), 0);
  EXPECT_EQ(state.probMax, 0);  // no law was built
}

TEST_F(Form2Test, ContinueBuildsTheModelAndOpensTheParametersWindow) {
  Form2& f = Open();
  TypeInto(f.Text1, "2.1");
  ModelState expected = state;
  ASSERT_TRUE(BuildTargetDistribution(expected).ok);
  RebuildModel(expected);
  // Form1 opens before Form2 closes: the program must not end in between.
  EXPECT_FALSE(ProgramEndsAfter([&] { QTest::mouseClick(f.Command2, Qt::LeftButton); }));
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  EXPECT_TRUE(windows.IsShown<Form1>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_EQ(state.targetProb, expected.targetProb);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.upMatrix, expected.upMatrix);
  EXPECT_EQ(state.downBranchWidth, expected.downBranchWidth);
}

TEST_F(Form2Test, TheCloseBoxBuildsNothing) {
  Form2& f = Open();
  TypeInto(f.Text1, "3");
  f.close();
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_TRUE(NothingBuilt());
  EXPECT_EQ(state.mu, 3);
  // Opening again loads afresh from the model.
  Form2& again = Open();
  EXPECT_EQ(again.Text1->text(), "3");
}

TEST_F(Form2Test, EditingTheFileNameBoxSetsTheFileName) {
  Form2& f = Open();
  TypeInto(f.Text4, "other.txt");
  EXPECT_EQ(state.fileName, "other.txt");
}

class Form2Load : public Form2Test {
 protected:
  // A run saved with s = 20 and inputs unlike the start values.
  std::string SaveRun() {
    ModelState saved;
    SetStartValues(saved);
    saved.mu = 2.0;
    saved.sigma = 0.8;
    saved.KK = 30;
    saved.s = 20;
    for (int i = 1; i <= 20; ++i) {
      saved.c(i) = 0.02 + 0.001 * i;
      saved.d(i) = 0.5;
    }
    saved.alpha = 0.3;
    for (int i = 1; i <= NN; ++i) saved.alphaN(i) = 0.25;
    saved.saveCount = 5;
    saved.initialValue = 15;
    EXPECT_TRUE(BuildTargetDistribution(saved).ok);
    RebuildModel(saved);
    saved.fileName = QDir(dir.path()).filePath("run.txt").toStdString();
    const Outcome written = WriteRunFile(saved);
    EXPECT_TRUE(written.ok) << written.reason;
    savedInputs = InputsOf(saved);
    return saved.fileName;
  }
  QTemporaryDir dir;
  Inputs savedInputs{};
};

TEST_F(Form2Load, LoadsASavedRunAndContinuesToTheDesignWindowWithItsWideBand) {
  const std::string file = SaveRun();
  Form2& f = Open();
  const QImage plot = f.Picture1->Image();
  TypeInto(f.Text4, QString::fromStdString(file));
  QTest::mouseClick(f.Command3, Qt::LeftButton);
  EXPECT_EQ(f.Label4->text(), "");
  EXPECT_EQ(InputsOf(state), savedInputs);
  EXPECT_EQ(f.Text1->text(), "2");
  EXPECT_EQ(f.Text2->text(), "0.8");
  EXPECT_EQ(f.Text3->text(), "30");
  // The plot still shows the earlier law until it is redrawn.
  EXPECT_EQ(f.Picture1->Image(), plot);
  EXPECT_NEAR(state.probMax, 0.0087144, 5e-8);

  ModelState expected = state;
  ASSERT_TRUE(BuildTargetDistribution(expected).ok);
  RebuildModel(expected);
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  ASSERT_TRUE(windows.IsShown<Form8>());
  EXPECT_EQ(windows.Find<Form8>()->Label3->text(), "20");
  EXPECT_EQ(state.s, 20);
  EXPECT_EQ(state.transMatrix, expected.transMatrix);
  EXPECT_EQ(state.upBranchWidth, expected.upBranchWidth);
}

TEST_F(Form2Load, AFailedLoadWarnsAndChangesNoInput) {
  const std::string file = SaveRun();
  // The same file cut off within its c values.
  QFile whole(QString::fromStdString(file));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray head = whole.readAll().left(60);
  const QString cut = QDir(dir.path()).filePath("cut.txt");
  QFile cutFile(cut);
  ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
  cutFile.write(head);
  cutFile.close();

  // The same file claiming s = 60, more coefficients than the model holds.
  ASSERT_TRUE(whole.seek(0));
  QList<QByteArray> lines = whole.readAll().split('\n');
  ASSERT_GT(lines.size(), 5);
  ASSERT_EQ(lines[4].trimmed(), "20");
  lines[4] = " 60 \r";
  const QString wide = QDir(dir.path()).filePath("wide.txt");
  QFile wideFile(wide);
  ASSERT_TRUE(wideFile.open(QIODevice::WriteOnly));
  wideFile.write(lines.join('\n'));
  wideFile.close();

  // The same file with a negative c(3), which would give the chain negative probabilities.
  lines[4] = " 20 \r";
  lines[7] = "-0.01 \r";
  const QString negative = QDir(dir.path()).filePath("negative.txt");
  QFile negativeFile(negative);
  ASSERT_TRUE(negativeFile.open(QIODevice::WriteOnly));
  negativeFile.write(lines.join('\n'));
  negativeFile.close();

  const struct {
    QString name;
    QString warning;
  } cases[] = {
      {QDir(dir.path()).filePath("missing.txt"), "Not loaded: No such file or directory"},
      {cut, "Not loaded: the file ends before the input data are complete"},
      {wide, "Not loaded: s must be a whole number from 1 to 50"},
      {negative, "Not loaded: c(3) = -0.01 is below 0"},
  };
  for (const auto& [name, warning] : cases) {
    Form2& f = Open();
    TypeInto(f.Text1, "2.2");
    const Inputs before = InputsOf(state);
    TypeInto(f.Text4, name);
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    // Why, without the long temporary path; the whole reason is the tooltip.
    EXPECT_EQ(f.Label4->text(), warning);
    EXPECT_GT(f.Label4->text().size(), 14);
    EXPECT_FALSE(f.Label4->text().contains(dir.path())) << f.Label4->text().toStdString();
    EXPECT_TRUE(f.Label4->toolTip().contains(name)) << f.Label4->toolTip().toStdString();
    EXPECT_LE(f.Label4->heightForWidth(f.Label4->width()), f.Label4->height())
        << f.Label4->text().toStdString();
    EXPECT_EQ(InputsOf(state), before) << name.toStdString();
    EXPECT_EQ(f.Text1->text(), "2.2");
    EXPECT_EQ(f.Text2->text(), "1");
    EXPECT_EQ(f.Text3->text(), "20");
    windows.Close<Form2>();
  }
}

}  // namespace
}  // namespace pricemaps::ui
