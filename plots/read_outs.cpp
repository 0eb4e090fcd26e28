#include "plots/read_outs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/coefficient_press.h"
#include "model/uneven_scale.h"

namespace pricemaps::plots {

namespace {

const QString kGap = QStringLiteral("   ");

QString WholeNumber(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return PointerNumber(value, 1);
  return QString::number(static_cast<long long>(std::llround(value)));
}

QString ColumnText(const ModelState& m, double x) {
  const std::optional<int> column = CoefficientColumn(m.s, x);
  return QStringLiteral("column ") + (column ? QString::number(*column) : QStringLiteral("-"));
}

}  // namespace

QString PointerNumber(double value, double perPixel) {
  if (!std::isfinite(value)) return QString::number(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-10)) {
    return QString::number(value, 'g', 6);
  }
  int decimals = 0;
  if (std::isfinite(perPixel) && perPixel > 0 && perPixel < 1) {
    decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(perPixel))), 0, 10);
  }
  QString text = QString::number(value, 'f', decimals);
  // A value just below zero that rounds to it reads as 0, not as "-0.00".
  if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1);
  return text;
}

QString TargetReadOut(const PointerPoint& p) {
  return QStringLiteral("cell ") + WholeNumber(p.x) + kGap + QStringLiteral("probability ") +
         PointerNumber(p.y, p.yPerPixel);
}

QString MapGraphsReadOut(const PointerPoint& p) {
  return QStringLiteral("x ") + PointerNumber(p.x, p.xPerPixel) + kGap +
         QStringLiteral("map value ") + PointerNumber(p.y, p.yPerPixel);
}

QString PricePathReadOut(const PointerPoint& p) {
  return QStringLiteral("step ") + WholeNumber(p.x) + kGap + QStringLiteral("price ") +
         PointerNumber(p.y, p.yPerPixel);
}

QString DensityReadOut(const PointerPoint& p) {
  return QStringLiteral("cell ") + WholeNumber(p.x) + kGap + QStringLiteral("count ") +
         WholeNumber(p.y);
}

QString UpProbabilityReadOut(const PointerPoint& p) {
  return QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap +
         QStringLiteral("value ") + PointerNumber(p.y, p.yPerPixel);
}

QString CCoefficientReadOut(const ModelState& m, const PointerPoint& p) {
  const double value = UnevenScaleInverse(p.y);
  // One pixel of height is worth 1/5 of it below the 0.1 line and 9/5 of it above.
  const double perPixel = std::fabs(UnevenScaleInverse(p.y + p.yPerPixel) - value);
  return ColumnText(m, p.x) + kGap + QStringLiteral("c ") + PointerNumber(value, perPixel);
}

QString DCoefficientReadOut(const ModelState& m, const PointerPoint& p) {
  return ColumnText(m, p.x) + kGap + QStringLiteral("d ") + PointerNumber(p.y, p.yPerPixel);
}

}  // namespace pricemaps::plots
