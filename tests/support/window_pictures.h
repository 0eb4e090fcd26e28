#pragma once
// The sizes in pixels of the pictures the windows draw their maps and their price paths on, at
// which the plot tests draw the same figures.

#include <QSize>

namespace pricemaps::plots::testing {

inline const QSize kMapGraphsPicture(713, 521);
inline const QSize kPricePicture(929, 361);

}  // namespace pricemaps::plots::testing
