#include "plots/thin_path_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace pricemaps::plots {

namespace {

// The first device pixel of logical pixel `n` at device pixel ratio `ratio`; logical pixel n
// covers the device pixels DeviceStart(n) .. DeviceStart(n + 1) - 1.
std::int64_t DeviceStart(std::int64_t n, double ratio) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(n) * ratio));
}

// The height of the piece at x, a < x < b, from its two ends alone: a column boundary that two
// drawings share is met at the same height by both.
double HeightBetween(double x, QPointF a, QPointF b) {
  return a.y() + (b.y() - a.y()) * ((x - a.x()) / (b.x() - a.x()));
}

}  // namespace

void DrawThinPathLine(QImage& image, QPointF a, QPointF b, QRgb colour) {
  if (b.x() < a.x()) std::swap(a, b);
  const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
  const std::int64_t width = image.width();
  const std::int64_t height = image.height();
  const std::int64_t firstColumn = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(a.x())));
  const std::int64_t lastColumn = static_cast<std::int64_t>(std::floor(b.x()));
  for (std::int64_t c = firstColumn; c <= lastColumn; ++c) {
    const std::int64_t left = DeviceStart(c, ratio);
    if (left >= width) break;
    const std::int64_t right = std::min(width, DeviceStart(c + 1, ratio));
    // Where the piece enters and leaves the column: at its own ends where they lie within it.
    const auto columnLeft = static_cast<double>(c);
    const auto columnRight = static_cast<double>(c + 1);
    const double from = a.x() >= columnLeft ? a.y() : HeightBetween(columnLeft, a, b);
    const double to = b.x() <= columnRight ? b.y() : HeightBetween(columnRight, a, b);
    const auto lowRow = static_cast<std::int64_t>(std::floor(std::min(from, to)));
    const auto highRow = static_cast<std::int64_t>(std::floor(std::max(from, to)));
    const std::int64_t top = std::max<std::int64_t>(0, DeviceStart(lowRow, ratio));
    const std::int64_t bottom = std::min(height, DeviceStart(highRow + 1, ratio));
    for (std::int64_t y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
      std::fill(row + left, row + right, colour);
    }
  }
}

}  // namespace pricemaps::plots
