// Test entry point for the plot tests: plots need Qt's GUI (fonts, painting, image formats) but no
// widgets, so one QGuiApplication serves the whole program, on the offscreen platform unless
// another one is asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
