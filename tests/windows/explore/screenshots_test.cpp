// Pictures of the three windows as a user sees them, for comparing with their designs. Taken
// only when PRICEMAPS_SCREENSHOT_DIR names a folder (see ScreenshotFolder).

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/window_test.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"

namespace pricemaps::ui::testing {
namespace {

class Screenshots : public BuiltModelTest {
 protected:
  void SetUp() override {
    folder_ = ScreenshotFolder();
    if (folder_.isEmpty()) GTEST_SKIP() << "PRICEMAPS_SCREENSHOT_DIR is not set";
  }

  QString folder_;
};

TEST_F(Screenshots, MapGraphsPriceModellingAndEmpiricalDensity) {
  Form3& graphs = windows.Show<Form3>();
  Click(graphs.Command1);
  SaveScreenshot(graphs, "Form3");
  graphs.Text3->setText(QStringLiteral("0.401"));
  graphs.Text1->setText(QStringLiteral("0.499"));
  Click(graphs.Command1);
  SaveScreenshot(graphs, "Form3-zoomed");

  Click(graphs.Command2);
  Form4& prices = windows.Get<Form4>();
  for (int k = 0; k < 3; ++k) Click(prices.Command1);
  Click(prices.Command4);
  SaveScreenshot(prices, "Form4");
  QFile::remove(QString::fromStdString(state.fileName));
  // Where the reason of a failed save stands.
  prices.Text4->setText(QStringLiteral("no-such-folder/mydata.txt"));
  Click(prices.Command4);
  SaveScreenshot(prices, "Form4-not-saved");
  // A long absolute name: the reason wraps at the slashes of the name.
  prices.Text4->setText(QDir(folder_).filePath(
      QStringLiteral("a-folder-that-is-not-there/and-another-one/run-of-the-model.txt")));
  Click(prices.Command4);
  SaveScreenshot(prices, "Form4-not-saved-long-name");

  Click(prices.Command6);
  Form5& density = windows.Get<Form5>();
  Click(density.Command1);
  SaveScreenshot(density, "Form5");
}

}  // namespace
}  // namespace pricemaps::ui::testing
