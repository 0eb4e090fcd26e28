// The fit of counted visits to the target law, against distances worked out by hand on laws of a
// few cells.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/density_fit.h"
#include "model/model_state.h"

namespace pricemaps {
namespace {

struct FitCase {
  const char* name;
  std::vector<double> target;  // cells 1.. of targetProb, the rest 0
  std::vector<double> counts;  // cells 1.. of the counts, the rest 0
  DensityFit expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class DensityFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(DensityFitTest, MatchesTheDistancesWorkedOutByHand) {
  const FitCase& c = GetParam();
  auto m = std::make_unique<ModelState>();
  Table<double, 1, NN> counts;
  for (std::size_t i = 0; i < c.target.size(); ++i) m->targetProb(static_cast<int>(i) + 1) = c.target[i];
  for (std::size_t i = 0; i < c.counts.size(); ++i) counts(static_cast<int>(i) + 1) = c.counts[i];
  const DensityFit fit = MeasureDensityFit(*m, counts);
  EXPECT_EQ(fit.steps, c.expected.steps);
  EXPECT_NEAR(fit.totalVariation, c.expected.totalVariation, 1e-15);
  EXPECT_NEAR(fit.kolmogorov, c.expected.kolmogorov, 1e-15);
  EXPECT_NEAR(fit.largestCellDifference, c.expected.largestCellDifference, 1e-15);
}

// Four cells .1 .4 .4 .1 and counts 0 3 0 1 (laws 0 .75 0 .25): cell differences .1 .35 .4 .15
// (sum 1, halved .5, largest .4); cumulative 0/.1, .75/.5, .75/.9, 1/1 (largest gap .25).
INSTANTIATE_TEST_SUITE_P(
    Laws, DensityFitTest,
    ::testing::Values(
        FitCase{"four_cells", {0.1, 0.4, 0.4, 0.1}, {0, 3, 0, 1}, {4, 0.5, 0.25, 0.4}},
        FitCase{"exact_fit", {0.25, 0.5, 0.25}, {100, 200, 100}, {400, 0, 0, 0}},
        // Counts where the law has nothing: everything counted lies outside it; after cell 2
        // the target has all of its law and the counts none.
        FitCase{"disjoint", {0.5, 0.5}, {0, 0, 7}, {7, 1, 1, 1}},
        // No count at all: the counted law is 0 everywhere, the distances those of the target.
        FitCase{"no_counts", {0.2, 0.8}, {}, {0, 0.5, 1, 0.8}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pricemaps
