// A path stays at its start point where both maps, as computed, give it back: above 1 whatever
// the maps are; at 1 and at the other ends of cells where they keep it exactly. The warning
// follows what the path does.
#include "maps/fixed_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/named_setting.h"
#include "model/target_distribution.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

TEST(FixedStart, TheWarningFollowsWhetherThePathEverMoves) {
  const struct {
    std::vector<std::string> settings;
    double start;
    bool fixed;
  } cases[] = {
      {{}, 19.9999, true},  // its point is 1 itself, and both maps give 1 back
      {{}, 20, true},
      {{}, 19.9998, false},
      {{}, 9.9999, true},  // the point 1/2, the end of cell 100
      {{}, 10, false},
      {{"s=50", "c=0.01"}, 19.9999, false},  // the down map gives 1 - 2e-15: the path leaves 1
      {{"s=50", "c=0.01"}, 19.99995, true},
      {{"KK=0.0001", "mu=-9.5", "sigma=0.3"}, 0, true},  // the point (0 + 0.0001)/0.0001 is 1
      {{"KK=0.0002", "mu=-9", "sigma=0.3"}, 0, true},  // the point 1/2
      {{"KK=0.0003", "mu=-9", "sigma=0.3"}, 0, false},
  };
  for (const auto& c : cases) {
    auto m = testing::BuiltStartModel();
    std::string what;
    for (const std::string& setting : c.settings) {
      ASSERT_TRUE(ApplyNamedSetting(*m, setting)) << setting;
      what += setting + " ";
    }
    ASSERT_TRUE(BuildUsableTargetDistribution(*m)) << what;
    RebuildModel(*m);
    what += "start " + std::to_string(c.start);
    const Outcome warning = FixedStartWarning(*m, c.start);
    EXPECT_EQ(!warning.reason.empty(), c.fixed) << what;
    EXPECT_EQ(!warning.shortReason.empty(), c.fixed) << what;
    // What the path does: ten steps from its start point.
    double x = StartPoint(*m, c.start);
    const double start = x;
    for (int step = 0; step < 10; ++step) x = RandomStep(*m, x);
    EXPECT_EQ(x == start, c.fixed) << what;
  }
  auto m = testing::BuiltStartModel();
  EXPECT_EQ(FixedStartWarning(*m, 19.9999).reason,
            "the start 19.9999 + 0.0001 lies at KK = 20, where both maps keep it: the path stays at its start");
  EXPECT_EQ(FixedStartWarning(*m, 19.9999).shortReason, "Start above KK: the price stays there  !!!");
  EXPECT_EQ(FixedStartWarning(*m, 9.9999).reason,
            "the start 9.9999 + 0.0001 lies at the point 0.5 of the maps' interval, where both maps keep it: "
            "the path stays at its start");
  EXPECT_EQ(FixedStartWarning(*m, 9.9999).shortReason, "Start on a fixed point: price stays there  !!!");
}

}  // namespace
}  // namespace pricemaps
