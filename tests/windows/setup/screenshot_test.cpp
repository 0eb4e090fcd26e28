// Grabs the set-up windows as a user sees them. With PRICEMAPS_SCREENSHOT_DIR naming a folder,
// the pictures are written there as Form2.png, Form1.png and Form11.png (see ScreenshotFolder).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "support/window_test.h"
#include "windows/setup/form11_help.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui::testing {
namespace {

template <class F>
void Grab(WindowRegistry& windows, const char* name, int widthTwips, int heightTwips) {
  F& form = windows.Show<F>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(50);
  const QPixmap picture = form.grab();
  EXPECT_EQ(picture.deviceIndependentSize().toSize(),
            QSize(PixelsOfTwips(widthTwips), PixelsOfTwips(heightTwips)))
      << name;
  SaveScreenshot(form, QString::fromLatin1(name));
}

using Screenshot = WindowTest;

TEST_F(Screenshot, SetUpWindowsHaveTheirClientSizes) {
  Grab<Form2>(windows, "Form2", 9150, 7305);
  Grab<Form1>(windows, "Form1", 9510, 7230);
  Grab<Form11>(windows, "Form11", 13200, 4170);
}

// The same windows showing their warnings and the grey boxes of unused coefficients.
TEST_F(Screenshot, SetUpWindowsWithWarnings) {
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
}  // namespace pricemaps::ui::testing
