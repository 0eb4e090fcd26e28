#pragma once
// The pictures of the windows' plots as the tests draw them: their sizes in logical pixels, and
// how many pixels two drawings differ in.

#include <QImage>
#include <QSize>

namespace pricemaps::plots::testing {

inline const QSize kTargetPicture(593, 377);
inline const QSize kMapGraphsPicture(713, 521);
inline const QSize kPricePicture(929, 361);
inline const QSize kDensityPicture(641, 377);
inline const QSize kCoefficientPicture(601, 153);
inline const QSize kUpProbabilityPicture(641, 377);
inline const QSize kAlphaFunctionPicture(641, 281);

// The pixels in which a and b differ; pictures of different sizes differ in more pixels than a
// holds.
inline long long DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return static_cast<long long>(a.width()) * a.height() + 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long long differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column) differing += x.pixel(column, row) != y.pixel(column, row);
  }
  return differing;
}

}  // namespace pricemaps::plots::testing
