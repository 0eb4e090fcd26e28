// Grabs the set-up windows as a user sees them. With PRICEMAPS_SCREENSHOT_DIR naming a folder,
// the pictures are written there as Form2.png, Form1.png and Form11.png, e.g.
//   PRICEMAPS_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24" build/x/test_windows_setup --gtest_filter='Screenshot*'
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "model/model_state.h"
#include "windows/common/form.h"
#include "windows/common/geometry.h"
#include "windows/setup/form11_help.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui {
namespace {

template <class F>
void Grab(WindowRegistry& windows, const char* name, int widthTwips, int heightTwips) {
  F& form = windows.Show<F>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(50);
  const QPixmap picture = form.grab();
  EXPECT_EQ(picture.deviceIndependentSize().toSize(),
            QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)))
      << name;
  const QString folder = qEnvironmentVariable("PRICEMAPS_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"))) << name;
  }
}

TEST(Screenshot, SetUpWindowsHaveTheirClientSizes) {
  ModelState state;
  SetStartValues(state);
  WindowRegistry windows(state);
  Grab<Form2>(windows, "Form2", 9150, 7305);
  Grab<Form1>(windows, "Form1", 9510, 7230);
  Grab<Form11>(windows, "Form11", 13200, 4170);
}

// The same windows showing their warnings and the grey boxes of unused coefficients.
TEST(Screenshot, SetUpWindowsWithWarnings) {
  ModelState state;
  SetStartValues(state);
  WindowRegistry windows(state);
  Form2& lognormal = windows.Get<Form2>();
  lognormal.Text2->setText("0");
  lognormal.Command1Click();
  Grab<Form2>(windows, "Form2-warning", 9150, 7305);
  windows.Close<Form2>();
  Form2& failedLoad = windows.Get<Form2>();
  failedLoad.Text4->setText("no-such-file.txt");
  failedLoad.Command3Click();
  Grab<Form2>(windows, "Form2-failed-load", 9150, 7305);
  windows.Close<Form2>();
  // The longest warnings of the window: a density that cannot be scaled, a law with no mass.
  state.sigma = -1;
  Grab<Form2>(windows, "Form2-negative-sigma", 9150, 7305);
  windows.Close<Form2>();
  state.sigma = 1;
  state.mu = 1000;
  Grab<Form2>(windows, "Form2-no-mass", 9150, 7305);
  windows.Close<Form2>();
  state.mu = 2.3;
  state.sigma = 1;
  Form1& parameters = windows.Get<Form1>();
  parameters.Text1->setText("5");
  parameters.Text3->setText("1");
  Grab<Form1>(windows, "Form1-s5", 9510, 7230);
  // The longest message of the window.
  parameters.Text7->setText("0.3");
  Grab<Form1>(windows, "Form1-common-c", 9510, 7230);
}

}  // namespace
}  // namespace pricemaps::ui
