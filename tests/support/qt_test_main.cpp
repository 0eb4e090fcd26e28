// Test entry point for window tests: one QApplication for the whole program, on the offscreen
// platform unless another one is asked for. The plain offscreen platform has one screen of
// 800 x 800 pixels, smaller than some windows, which would then be shrunk to fit; the tests run on
// a desktop screen of 1920 x 1200 instead, unless they ask for a screen of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PRICEMAPS_TEST_SCREENS "/desktop.json");
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
