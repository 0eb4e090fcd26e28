#pragma once
// Pressing the mouse in a drawing window's plot at a point given in the plot's user units, as a
// user does.

#include <QTest>

#include "windows/common/picture_box.h"

namespace pricemaps::ui::testing {

inline void PressInPlot(PictureBox* picture, double x, double y,
                        Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(picture, button, {}, picture->ToPixel(x, y).toPoint());
}

}  // namespace pricemaps::ui::testing
