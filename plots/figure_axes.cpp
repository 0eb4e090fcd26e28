#include "plots/figure_axes.h"

#include "plots/axis_ticks.h"

namespace pricemaps::plots {

std::vector<AxisTick> RoundTicks(double low, double high, int most) {
  const std::vector<double> values = TickValues(low, high, most);
  const std::vector<QString> labels = TickLabels(values);
  std::vector<AxisTick> ticks;
  for (std::size_t k = 0; k < values.size(); ++k) ticks.push_back({values[k], labels[k]});
  return ticks;
}

FigureAxis RoundAxis(const QString& title) {
  return {title, [](double low, double high, int most) { return RoundTicks(low, high, most); }};
}

}  // namespace pricemaps::plots
