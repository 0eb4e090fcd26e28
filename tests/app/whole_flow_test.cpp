// One user's walk through the program: the target law, the chain parameters, the map graphs, price
// paths with a saved run and the empirical density, and back to the start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/window_test.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui::testing {
namespace {

// With PRICEMAPS_SCREENSHOT_DIR naming a folder (and a real display), each window of the walk is
// saved there as the user sees it (see ScreenshotFolder).
using WholeFlow = WindowTest;

TEST_F(WholeFlow, FromTheTargetLawThroughTheMapsAndPricesToTheDensityAndBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ModelState& m = state;

  // The program opens on the lognormal window with the start values.
  Form2& f2 = windows.Show<Form2>();
  EXPECT_EQ(f2.Text1->text(), "2.3");
  EXPECT_EQ(f2.Text2->text(), "1");
  EXPECT_EQ(f2.Text3->text(), "20");
  EXPECT_GT(f2.Picture1->LineCount(), 0);
  SaveScreenshot(f2, "1-Form2");

  // "Continue" builds the model and, with s = 13, opens the parameters window.
  Click(f2.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form2>());
  ASSERT_TRUE(windows.IsLoaded<Form1>());
  Form1& f1 = *windows.Find<Form1>();
  EXPECT_TRUE(f1.isVisible());
  EXPECT_DOUBLE_EQ(m.transMatrix(1, 2), 0.04);

  // A narrower band, then "Done": the chain is rebuilt with s = 5 and the map graphs open.
  TypeInto(f1.Text1, "5");
  EXPECT_EQ(m.s, 5);
  SaveScreenshot(f1, "2-Form1");
  Click(f1.Command1);
  EXPECT_FALSE(windows.IsLoaded<Form1>());
  ASSERT_TRUE(windows.IsLoaded<Form3>());
  EXPECT_DOUBLE_EQ(m.transMatrix(1, 6), 0.04);
  EXPECT_EQ(m.transMatrix(1, 7), 0.0);

  // The maps over [0, 1]: 201 + 201 grid lines and 2000 pieces each of up, down and diagonal.
  Form3& f3 = *windows.Find<Form3>();
  Click(f3.Command1);
  EXPECT_EQ(f3.Picture1->LineCount(), 201 + 201 + 3 * 2000);
  SaveScreenshot(f3, "3-Form3");
  Click(f3.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  ASSERT_TRUE(windows.IsLoaded<Form4>());

  // Price paths from KK/2, a saved run, and the empirical density.
  Form4& f4 = *windows.Find<Form4>();
  EXPECT_EQ(f4.Text1->text(), "10");
  EXPECT_EQ(f4.Text2->text(), "1000");
  Click(f4.Command1);
  EXPECT_EQ(f4.Picture1->LineCount(), 999);
  EXPECT_GE(m.currentValue, 0.0);
  EXPECT_LE(m.currentValue, m.KK);

  const QString runFile = dir.filePath("run.txt");
  TypeInto(f4.Text4, runFile);
  Click(f4.Command4);
  EXPECT_EQ(f4.Label6->text(), "Saved");
  SaveScreenshot(f4, "4-Form4");
  EXPECT_EQ(CountLines(runFile), 418 + 4 * 5 + 10000);

  Click(f4.Command6);
  double counts = 0;
  for (int i = 1; i <= NN; ++i) counts += m.empiricalDensity(i);
  EXPECT_EQ(counts, 300000.0);
  ASSERT_TRUE(windows.IsLoaded<Form5>());
  Form5& f5 = *windows.Find<Form5>();
  EXPECT_TRUE(f5.isVisible());
  Click(f5.Command1);
  EXPECT_EQ(f5.Picture1->LineCount(), 2 * 199);
  SaveScreenshot(f5, "5-Form5");
  Click(f5.Command2);
  EXPECT_FALSE(windows.IsLoaded<Form5>());

  // Back to the beginning: the lognormal window loads afresh with the values of the run.
  Click(f4.Command3);
  EXPECT_FALSE(windows.IsLoaded<Form4>());
  ASSERT_TRUE(windows.IsLoaded<Form2>());
  Form2& again = *windows.Find<Form2>();
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(again.Text1->text(), "2.3");
  SaveScreenshot(again, "6-Form2-again");
  EXPECT_EQ(m.s, 5);

  // The saved inputs load back in the new lognormal window.
  m.s = 13;
  TypeInto(again.Text4, runFile);
  Click(again.Command3);
  EXPECT_EQ(m.s, 5);
}

}  // namespace
}  // namespace pricemaps::ui::testing
