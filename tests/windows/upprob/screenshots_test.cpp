// Pictures of the up-probability and alpha-function windows and their descriptions as a user sees
// them, for comparing with their designs. Taken only when PRICEMAPS_SCREENSHOT_DIR names a folder
// (see ScreenshotFolder).

#include <gtest/gtest.h>

#include "support/window_test.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

class UpProbabilityScreenshots : public BuiltModelTest {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so an ordinary run opens no windows
    // here.
    if (ScreenshotFolder().isEmpty()) GTEST_SKIP() << "PRICEMAPS_SCREENSHOT_DIR is not set";
  }
};

TEST_F(UpProbabilityScreenshots, DrawingWindowsAndTheirDescriptions) {
  Form6& up = Open<Form6>();
  Click(up.Command1);
  Click(up.Command4);
  // Command4 has already turned input mode on for these presses. The handler is called directly in
  // plot units, so the nodes don't depend on rounding to pixels.
  for (const auto& node : {QPointF(3, 0.7), QPointF(8, 0.45), QPointF(14, 0.6), QPointF(18, 0.4)}) {
    up.Picture1MouseDown(Qt::LeftButton, static_cast<float>(node.x()), static_cast<float>(node.y()));
  }
  SaveScreenshot(up, "form6");
  SaveScreenshot(Open<Form7>(), "form7");
  // Starts from the nodes already in, so with 4 drawn it makes 196 presses to reach 200. The extra
  // press after the loop then meets a full table, which the next picture shows.
  for (int k = state.upNodeCount; k < 200; ++k) up.Picture1MouseDown(Qt::LeftButton, 19, 0.5f);
  up.Picture1MouseDown(Qt::LeftButton, 19, 0.5f);
  SaveScreenshot(up, "form6-full-node-table");

  Click(up.Command6);
  // Command6 has just opened this window, so Find has something to return.
  Form9& alpha = *windows.Find<Form9>();
  Click(alpha.Command4);
  for (const auto& node : {QPointF(0, 0.2), QPointF(7, 0.8), QPointF(13, 0.3), QPointF(20, 0.5)}) {
    alpha.Picture1MouseDown(Qt::LeftButton, static_cast<float>(node.x()),
                            static_cast<float>(node.y()));
  }
  SaveScreenshot(alpha, "form9");
  SaveScreenshot(Open<Form10>(), "form10");
}

}  // namespace
}  // namespace pricemaps::ui::testing
