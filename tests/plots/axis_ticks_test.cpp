/*
 * Checks the axis ticks by running ranges through TickValues, then passing the positions to
 * TickLabels for text or to TickStep for their spacing. The first test compares whole label lists
 * with a fixed table and checks the raw positions for order and range. The second has no table: it
 * derives from the step alone that it has an allowed form and that no smaller one would fit.
 */
#include "plots/axis_ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pricemaps::plots {
namespace {

struct TickCase {
  double low, high;
  // Upper bound on the number of ticks, not a target: for 0 to 1 with 8, a step of 0.1 would give
  // 11 ticks, so 0.2 with its 6 is expected.
  int most;
  std::vector<std::string> labels;  // the ticks as labelled
};

TEST(AxisTicks, ChooseTheSmallest125StepThatFits) {
  const double inf = std::numeric_limits<double>::infinity();
  const TickCase cases[] = {
      // The plots' own ranges: a probability, cells, a price, the unit interval with margins.
      {0, 1, 8, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
      {-0.005, 1.005, 8, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
      {-0.005, 200.005, 8, {"0", "50", "100", "150", "200"}},
      {-0.005, 0.0105, 8, {"-0.004", "-0.002", "0", "0.002", "0.004", "0.006", "0.008", "0.01"}},
      {-0.01, 20.1, 8, {"0", "5", "10", "15", "20"}},
      {-1, 3605, 6, {"0", "1000", "2000", "3000"}},
      {-0.005, 1000.005, 6, {"0", "200", "400", "600", "800", "1000"}},
      {0.245, 0.255, 6, {"0.246", "0.248", "0.25", "0.252", "0.254"}},
      // Reversed ends, negative ranges, a range across 0.
      {1, 0, 3, {"0", "0.5", "1"}},
      {-37, -3, 8, {"-35", "-30", "-25", "-20", "-15", "-10", "-5"}},
      {-2.5, 2.5, 6, {"-2", "-1", "0", "1", "2"}},
      // Tiny and huge, to the ends of the doubles.
      {1e-300, 3e-300, 8, {"1e-300", "1.5e-300", "2e-300", "2.5e-300", "3e-300"}},
      {-1e308, 1e308, 8, {"-1e+308", "-5e+307", "0", "5e+307", "1e+308"}},
      {0, 2e6, 5, {"0", "500000", "1000000", "1500000", "2000000"}},
      {0, 3e16, 4, {"0", "1e+16", "2e+16", "3e+16"}},
      {1e15, 1e15 + 4, 5, {"1000000000000000", "1000000000000001", "1000000000000002",
                           "1000000000000003", "1000000000000004"}},
      {3e-7, 9e-7, 4, {"4e-07", "6e-07", "8e-07"}},
      // One value; none for an end that is not a number.
      {5, 5, 8, {"5"}},
      {-0.25, -0.25, 8, {"-0.25"}},
      {0, inf, 8, {}},
      {std::numeric_limits<double>::quiet_NaN(), 1, 8, {}},
  };
  for (const TickCase& c : cases) {
    const std::vector<double> ticks = TickValues(c.low, c.high, c.most);
    std::vector<std::string> labels;
    for (const QString& label : TickLabels(ticks)) labels.push_back(label.toStdString());
    // Comparing text covers the number of ticks, their positions and the number format at once.
    EXPECT_EQ(labels, c.labels) << c.low << " .. " << c.high << " at most " << c.most;
    EXPECT_LE(ticks.size(), static_cast<std::size_t>(std::max(c.most, 2)));
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      // The ends are ordered first because a case may give them reversed, and there is no
      // tolerance, so a tick rounded just past an end fails.
      EXPECT_GE(ticks[k], std::min(c.low, c.high));
      EXPECT_LE(ticks[k], std::max(c.low, c.high));
      if (k > 0) {
        EXPECT_LT(ticks[k - 1], ticks[k]);
      }
    }
  }
}

TEST(AxisTicks, TheStepIsOneTwoOrFiveTimesAPowerOfTen) {
  for (double high : {0.0003, 0.7, 1.0, 3.3, 17.0, 99.0, 101.0, 4321.0, 8e9}) {
    for (int most : {5, 8, 12}) {
      const std::vector<double> ticks = TickValues(0, high, most);
      // A step needs two ticks, so the test stops here if there are fewer.
      ASSERT_GE(ticks.size(), 2u) << high << " " << most;
      const double step = TickStep(ticks);
      // The 1e-9 keeps a logarithm rounded just below a whole number from flooring one power too
      // low, which would turn a mantissa of 1 into 10.
      const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
      EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                  std::fabs(mantissa - 5) < 1e-9)
          << high << " " << most << ": " << step;
      // The next smaller step of the rule would give too many.
      const double smaller = std::fabs(mantissa - 5) < 1e-9 ? step * 2 / 5 : step / 2;
      // Counts the ticks from 0, itself included: for 17 and at most 8 the step is 5, and a step
      // of 2 would give 8 + 1 = 9.
      EXPECT_GT(std::floor(high / smaller) + 1, most) << high << " " << most << ": " << step;
    }
  }
}

}  // namespace
}  // namespace pricemaps::plots
