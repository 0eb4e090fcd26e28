// Drawings over ranges at the edge of the doubles: no drawing call may be handed a NaN or an
// infinite coordinate, however far the typed range reaches.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "plots/map_graphs_plot.h"
#include "plots/plot.h"
#include "plots/up_probability_plot.h"
#include "support/built_model.h"

namespace pricemaps::plots {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

struct EdgeDrawing {
  const char* name;
  std::function<void(ModelState&)> change;  // what the windows let into the model
  std::function<void(const ModelState&, Plot&)> draw;
};

void PrintTo(const EdgeDrawing& drawing, std::ostream* os) { *os << drawing.name; }

class FiniteCoordinates : public ::testing::TestWithParam<EdgeDrawing> {};

TEST_P(FiniteCoordinates, NoDrawingCallGetsANonFiniteCoordinate) {
  auto model = std::make_unique<ModelState>();
  ModelState& m = *model;
  pricemaps::testing::BuildStartModel(m);
  GetParam().change(m);
  Plot plot(QSize(641, 377));
  GetParam().draw(m, plot);
  EXPECT_EQ(plot.NonFiniteCalls(), 0);
}

void MapGraphs(const ModelState& m, Plot& plot) { DrawMapGraphs(m, plot); }
void UpProbability(const ModelState& m, Plot& plot) { DrawUpProbabilityPlot(m, plot); }

INSTANTIATE_TEST_SUITE_P(
    Ranges, FiniteCoordinates,
    ::testing::Values(
        // The map graphs' boxes take any number: a span from -1e308 to 1e308 is beyond the doubles.
        EdgeDrawing{"MapGraphsOverASpanBeyondTheDoubles",
                    [](ModelState& m) {
                      m.mapChoice = kBothMaps;
                      m.minX = -1e308;
                      m.maxX = 1e308;
                    },
                    MapGraphs},
        EdgeDrawing{"MapGraphsFromTheLowestToTheLargestDouble",
                    [](ModelState& m) {
                      m.mapChoice = kUpMapOnly;
                      m.minX = -kLargest;
                      m.maxX = kLargest;
                      m.minY = 0;
                      m.maxY = 1;
                    },
                    MapGraphs},
        // The lognormal window's KK box holds what is typed until the law is built again.
        EdgeDrawing{"UpProbabilityAtTheLargestKK", [](ModelState& m) { m.KK = kLargest; }, UpProbability}),
    [](const ::testing::TestParamInfo<EdgeDrawing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps::plots
