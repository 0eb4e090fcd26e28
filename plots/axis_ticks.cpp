#include "plots/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace pricemaps::plots {

namespace {

// Ticks of step `step` from `low` to `high`, or none when more than `most` (or none) fit.
std::vector<double> TicksAt(double low, double high, double step, int most) {
  // A billionth of a step of slack: 1e-300 / 5e-301 is a hair above 2.
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > most) return {};
  std::vector<double> ticks;
  for (double k = first; k <= last; k += 1) {
    double value = std::clamp(k * step, low, high);
    if (std::fabs(value) < step * 1e-9) value = 0;
    ticks.push_back(value);
  }
  return ticks;
}

}  // namespace

std::vector<double> TickValues(double low, double high, int most) {
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  if (low == high) return {low};
  most = std::max(most, 2);
  // The span halved first: the ends of the doubles have a span beyond them.
  const double rough = (high / 2 - low / 2) / most * 2;
  if (!(rough > 0) || !std::isfinite(rough)) return {low, high};
  const int exponent = static_cast<int>(std::floor(std::log10(rough)));
  for (int power = exponent - 1; power <= exponent + 2; ++power) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      // 10^power as a product of two powers: 10^-320 alone is below the normal doubles.
      const double step = mantissa * std::pow(10.0, power / 2) * std::pow(10.0, power - power / 2);
      if (!(step > 0) || !std::isfinite(step)) continue;
      std::vector<double> ticks = TicksAt(low, high, step, most);
      if (!ticks.empty()) return ticks;
    }
  }
  return {low, high};
}

double TickStep(const std::vector<double>& ticks) {
  return ticks.size() < 2 ? 0 : ticks[1] - ticks[0];
}

std::vector<QString> TickLabels(const std::vector<double>& ticks) {
  std::vector<QString> labels;
  if (ticks.size() == 1) {
    labels.push_back(std::isfinite(ticks[0]) ? QString::number(ticks[0], 'g', 15)
                                             : QString::number(ticks[0]));
    return labels;
  }
  const double step = std::fabs(TickStep(ticks));
  double largest = 0;
  for (double t : ticks) largest = std::max(largest, std::fabs(t));
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(largest)) {
    for (double t : ticks) labels.push_back(QString::number(t, 'g', 6));
    return labels;
  }
  // The decimal place of the step's one significant digit, and of the largest tick's first.
  const int stepPlace = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  const int largestPlace =
      largest > 0 ? static_cast<int>(std::floor(std::log10(largest) + 1e-9)) : stepPlace;
  const bool plain = stepPlace >= -5 && largestPlace < 16;
  for (double t : ticks) {
    if (t == 0) {
      labels.push_back(QStringLiteral("0"));
      continue;
    }
    QString text;
    if (plain) {
      text = QString::number(t, 'f', std::max(0, -stepPlace));
    } else {
      // The digits from the tick's first down to the step's.
      const int place = static_cast<int>(std::floor(std::log10(std::fabs(t)) + 1e-9));
      text = QString::number(t, 'g', std::clamp(place - stepPlace + 1, 1, 17));
    }
    // "1" rather than "1.0": a decimal that only repeats the step's zeros says nothing.
    if (plain && text.contains(QLatin1Char('.'))) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    labels.push_back(text);
  }
  return labels;
}

}  // namespace pricemaps::plots
