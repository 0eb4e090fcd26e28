// A path whose points are placed beside its steps, on a thread of their own, is the same picture,
// pixel for pixel, the same record and the same end as one placed on the stepping thread; a stop
// asked for by the progress ends both at the same step; and a failure while placing reaches the
// caller.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "plots/price_path_record.h"
#include "plots/prices_beside_steps.h"
#include "support/built_model.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

using pricemaps::testing::BuiltStartModel;
using testing::DifferingPixels;

struct Drawn {
  QImage image;
  PricePathEnd end;
  std::vector<double> recorded;
};

Drawn DrawOnce(PathPlacing placing, std::uint64_t steps, std::uint64_t stopAfter) {
  auto m = BuiltStartModel();
  m->iterations = static_cast<double>(steps) + 1;
  Plot plot(QSize(929, 361));
  SetPricePathScale(*m, plot);
  PricePathRecord record;
  const StepsProgress goOn = [stopAfter](std::uint64_t done) { return done < stopAfter; };
  Drawn drawn;
  drawn.end = DrawPricePath(*m, plot, m->KK / 2, steps, 13, goOn, &record, placing);
  drawn.image = plot.Image();
  for (std::int64_t step = record.FirstStep(); step <= record.LastStep(); step += record.Stride()) {
    drawn.recorded.push_back(record.Nearest(static_cast<double>(step))->price);
  }
  return drawn;
}

TEST(PricesBesideSteps, APathPlacedBesideItsStepsIsThePathPlacedOnTheSteppingThread) {
  struct Case {
    std::uint64_t steps, stopAfter;
  } cases[] = {{300000, UINT64_MAX}, {4096 * 3, UINT64_MAX}, {5, UINT64_MAX}, {100000, 256 * 50}};
  for (const Case& c : cases) {
    const Drawn here = DrawOnce(PathPlacing::kOnTheSteppingThread, c.steps, c.stopAfter);
    const Drawn beside = DrawOnce(PathPlacing::kBesideTheSteps, c.steps, c.stopAfter);
    EXPECT_EQ(beside.end.steps, here.end.steps) << c.steps;
    EXPECT_EQ(beside.end.price, here.end.price) << c.steps;
    EXPECT_EQ(DifferingPixels(beside.image, here.image), 0) << c.steps;
    EXPECT_EQ(beside.recorded, here.recorded) << c.steps;
    EXPECT_GT(here.recorded.size(), 1u);
  }
}

TEST(PricesBesideSteps, WhatThePlacingThrowsReachesTheCallerAndThePricesArriveInOrder) {
  std::vector<double> seen;
  PricesBesideSteps ordered([&seen](std::span<const double> prices) {
    seen.insert(seen.end(), prices.begin(), prices.end());
  });
  for (int i = 0; i < 10000; ++i) ordered.Add(i);
  ordered.Finish();
  ASSERT_EQ(seen.size(), 10000u);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);

  PricesBesideSteps failing([](std::span<const double>) { throw std::runtime_error("no room"); });
  for (int i = 0; i < 20000; ++i) failing.Add(i);  // goes on without blocking after the failure
  EXPECT_THROW(failing.Finish(), std::runtime_error);
}

}  // namespace
}  // namespace pricemaps::plots
