// Pictures of the three windows as a user sees them, for comparing with their designs. Written
// only when PRICEMAPS_SCREENSHOT_DIR names a folder; run on a real display, e.g.
//   PRICEMAPS_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1600x1200x24" test_windows_explore --gtest_filter='Screenshots*'

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "explore_fixture.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"

namespace pricemaps::ui::testing {
namespace {

class Screenshots : public ExploreTest {
 protected:
  void SetUp() override {
    folder_ = qEnvironmentVariable("PRICEMAPS_SCREENSHOT_DIR");
    if (folder_.isEmpty()) GTEST_SKIP() << "PRICEMAPS_SCREENSHOT_DIR is not set";
    ASSERT_TRUE(QDir().mkpath(folder_));
  }
  void Save(QWidget& window, const QString& name) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QDir(folder_).filePath(name + ".png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
  }

  QString folder_;
};

TEST_F(Screenshots, MapGraphsPriceModellingAndEmpiricalDensity) {
  Form3& graphs = windows.Show<Form3>();
  Click(graphs.Command1);
  Save(graphs, "Form3");
  graphs.Text3->setText(QStringLiteral("0.401"));
  graphs.Text1->setText(QStringLiteral("0.499"));
  Click(graphs.Command1);
  Save(graphs, "Form3-zoomed");

  Click(graphs.Command2);
  Form4& prices = windows.Get<Form4>();
  for (int k = 0; k < 3; ++k) Click(prices.Command1);
  Click(prices.Command4);
  Save(prices, "Form4");
  QFile::remove(QString::fromStdString(state.fileName));
  // Where the reason of a failed save stands.
  prices.Text4->setText(QStringLiteral("no-such-folder/mydata.txt"));
  Click(prices.Command4);
  Save(prices, "Form4-not-saved");
  // A long absolute name: the reason wraps at the slashes of the name.
  prices.Text4->setText(QDir(folder_).filePath(
      QStringLiteral("a-folder-that-is-not-there/and-another-one/run-of-the-model.txt")));
  Click(prices.Command4);
  Save(prices, "Form4-not-saved-long-name");

  Click(prices.Command6);
  Form5& density = windows.Get<Form5>();
  Click(density.Command1);
  Save(density, "Form5");
}

}  // namespace
}  // namespace pricemaps::ui::testing
