/*
 * Describes how each named figure is labelled: two axes, each a title with a function that
 * computes its ticks, and a legend pairing colour numbers with texts. AxesOf picks the description
 * by name, while the tick functions run only when called with a visible range and a bound on the
 * number of ticks. A tick holds a position in plot coordinates and a label; the two differ on the
 * coefficient plots, where columns are shifted by half and c values are bent.
 */
#include "plots/figure_axes.h"

#include <algorithm>
#include <cmath>

#include "model/uneven_scale.h"
#include "plots/axis_ticks.h"

namespace pricemaps::plots {

namespace {

// The range is an argument of the stored function and not part of the axis, so one FigureAxis
// serves whatever stretch is shown.
FigureAxis Round(const QString& title) {
  return {title, [](double low, double high, int most) { return RoundTicks(low, high, most); }};
}

// The coefficient plots: column i is drawn at i - 0.5, between its borders at i - 1 and i; the
// ticks name whole columns.
FigureAxis Columns() {
  return {QStringLiteral("column"), [](double low, double high, int most) {
            std::vector<AxisTick> ticks;
            // The last column whose middle is not past high: with 5 columns the scale ends at
            // 5.02, and floor(5.52) is 5.
            const double last = std::floor(high + 0.5);
            // The max keeps the range from running backwards, since TickValues would swap its ends
            // and could offer column 0. For columns 1 to 20 and at most 5 ticks it gives 5, 10,
            // 15, 20, and 1 is then put in front.
            std::vector<double> columns = TickValues(1, std::max(1.0, last), most);
            // Column 1 always, and whole columns only.
            if (columns.empty() || columns.front() != 1) columns.insert(columns.begin(), 1);
            for (double c : columns) {
              // A short range can get a fractional step: 1 to 3 with at most 10 ticks gives steps
              // of 0.5, and 1.5 and 2.5 name no column. The other two tests also apply to the
              // inserted column 1.
              if (c != std::floor(c) || c - 0.5 < low || c - 0.5 > high) continue;
              ticks.push_back({c - 0.5, QString::number(static_cast<long long>(c))});
            }
            return ticks;
          }};
}

// The upper coefficient plot's uneven scale: 0 .. 0.1 on the lower half, 0.1 .. 1 on the upper.
FigureAxis UnevenCoefficients() {
  // The values are fixed because steps that are even in height would not be round in c.
  return {QStringLiteral("c (uneven scale)"), [](double low, double high, int most) {
            std::vector<AxisTick> ticks;
            // Every other value of the lower half where the side is short.
            const std::vector<double> values =
                most >= 7 ? std::vector<double>{0, 0.02, 0.04, 0.06, 0.08, 0.1, 0.4, 0.7, 1}
                          : std::vector<double>{0, 0.05, 0.1, 0.5, 1};
            for (const double value : values) {
              // The label keeps the coefficient and the position takes its height: 0.4 stands at
              // 0.5 + 0.3·5/9, about 0.667.
              const double at = UnevenScale(value);
              if (at < low || at > high) continue;
              ticks.push_back({at, QString::number(value, 'g', 3)});
            }
            return ticks;
          }};
}

}  // namespace

// The labels are made from the whole list at once, because their decimals depend on the step; they
// come back one for each value, in the same order.
std::vector<AxisTick> RoundTicks(double low, double high, int most) {
  const std::vector<double> values = TickValues(low, high, most);
  const std::vector<QString> labels = TickLabels(values);
  std::vector<AxisTick> ticks;
  for (std::size_t k = 0; k < values.size(); ++k) ticks.push_back({values[k], labels[k]});
  return ticks;
}

// Names are compared exactly, case included. An unknown name is no error: it falls through to
// plain x and y axes without a legend.
FigureAxes AxesOf(const QString& figureName) {
  const QString& n = figureName;
  if (n == QLatin1String("lognormal")) {
    return {Round(QStringLiteral("price cell (cell i ends at price i KK / 200)")),
            Round(QStringLiteral("probability")),
            {{14, QStringLiteral("cell probability")},
             {15, QStringLiteral("lognormal density at the cell's left end, scaled to the same peak")}},
            {}};
  }
  if (n == QLatin1String("map_graphs")) {
    return {Round(QStringLiteral("x")),
            Round(QStringLiteral("map value")),
            {{14, QStringLiteral("up map")},
             {15, QStringLiteral("down map")},
             {12, QStringLiteral("diagonal")},
             {9, QStringLiteral("cell boundaries")}},
            {}};
  }
  if (n == QLatin1String("price_paths")) {
    // Each path takes a colour of its own; the legend names those the drawing holds.
    std::vector<LegendEntry> paths;
    for (int colour = 1; colour <= 15; ++colour) {
      paths.push_back({colour, colour == 12 ? QStringLiteral("price path (continued, or all in one colour)")
                                            : QStringLiteral("price path")});
    }
    return {Round(QStringLiteral("step")), Round(QStringLiteral("price")),
            paths, {}};
  }
  // The vertical axis reads as counts for both curves, since DrawDensityPlot multiplies the
  // probabilities by its ratio before drawing them.
  if (n == QLatin1String("empirical_density")) {
    return {Round(QStringLiteral("price cell")),
            Round(QStringLiteral("count")),
            {{14, QStringLiteral("visits counted")},
             {9, QStringLiteral("target probability, scaled to the counts' peak")}},
            {}};
  }
  if (n == QLatin1String("up_probability")) {
    return {Round(QStringLiteral("price")),
            Round(QStringLiteral("probability")),
            {{14, QStringLiteral("probUp")},
             {12, QStringLiteral("smallest and largest admissible up probability")},
             {11, QStringLiteral("drawn nodes")},
             {9, QStringLiteral("price range and the levels 0, 0.5, 1")}},
            {}};
  }
  if (n == QLatin1String("alpha_function")) {
    return {Round(QStringLiteral("price")), Round(QStringLiteral("alpha")),
            {{11, QStringLiteral("drawn alpha function")},
             {9, QStringLiteral("price range and the levels 0, 0.5, 1")}},
            {}};
  }
  if (n == QLatin1String("c_coefficients")) {
    return {Columns(), UnevenCoefficients(),
            {{14, QStringLiteral("c of the column")},
             {13, QStringLiteral("c = 0.1")},
             {12, QStringLiteral("c = 0.2 .. 1 and the column borders")}},
            {}};
  }
  // d is drawn at its own value, so round ticks fit here where c needs the uneven ones.
  if (n == QLatin1String("d_coefficients")) {
    return {Columns(), Round(QStringLiteral("d")),
            {{14, QStringLiteral("d of the column")},
             {13, QStringLiteral("d = 0.5")},
             {12, QStringLiteral("tenths and the column borders")}},
            {}};
  }
  return {Round(QStringLiteral("x")), Round(QStringLiteral("y")), {}, {}};
}

// These are the names AxesOf has a case for; a name added here alone would get the plain x and y
// axes.
std::vector<QString> FigureNames() {
  return {QStringLiteral("lognormal"),         QStringLiteral("map_graphs"),
          QStringLiteral("price_paths"),       QStringLiteral("empirical_density"),
          QStringLiteral("up_probability"),    QStringLiteral("alpha_function"),
          QStringLiteral("c_coefficients"),    QStringLiteral("d_coefficients")};
}

}  // namespace pricemaps::plots
