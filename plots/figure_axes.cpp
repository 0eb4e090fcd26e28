/*
 * Turns 1-2-5 tick values and their labels into axis ticks, either directly or by way of price for
 * axes laid over cells.
 */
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

FigureAxis PriceOfCellsAxis(double KK) {
  return {QStringLiteral("price"), [KK](double low, double high, int most) {
            std::vector<AxisTick> ticks;
            // Also catches NaN; a zero range would make the division by perCell below meaningless.
            if (!(KK > 0)) return ticks;
            const double perCell = KK / 200;
            for (AxisTick& t : RoundTicks(low * perCell, high * perCell, most)) {
              // Back to cells, the label still in price: at KK = 50 a cell is 0.25, so price 10
              // sits at 40.
              t.at = t.at / perCell;
              ticks.push_back(std::move(t));
            }
            return ticks;
          }};
}

}  // namespace pricemaps::plots
