/*
 * Walks a random price path and draws it on a plot whose scale spans the steps and the price range
 * of the model. The walk runs on a value x that is multiplied by KK only to give the price, and
 * the prices go to a column-wise drawing and, if given, to a record. A separate routine draws one
 * single piece for callers that hold two neighbouring prices.
 */
#include "plots/price_path_plot.h"

#include <cmath>
#include <limits>

#include "maps/map_evaluation.h"
#include "plots/path_columns.h"
#include "plots/plot.h"
#include "plots/plot_line.h"
#include "plots/price_path_record.h"
#include "plots/prices_beside_steps.h"

namespace pricemaps::plots {

void SetPricePathScale(const ModelState& m, Plot& plot) {
  plot.SetScale(-0.005, m.KK + 0.005, m.iterations + 0.005, -0.005);
}

void DrawPricePathPiece(Plot& plot, std::int64_t step, double previousPrice, double price,
                        int colour) {
  // As PlotLine: a coordinate single precision cannot hold leaves the piece out.
  const auto x1 = static_cast<double>(step - 1);
  const auto x2 = static_cast<double>(step);
  if (!FitsSinglePrecision(x1) || !FitsSinglePrecision(previousPrice) ||
      !FitsSinglePrecision(x2) || !FitsSinglePrecision(price)) {
    // A finite price too large for a float, such as 1e300, is left out without being counted; only
    // NaN or infinity counts.
    if (!std::isfinite(previousPrice) || !std::isfinite(price)) plot.CountNonFiniteCall();
    return;
  }
  plot.PathPiece(static_cast<float>(x1), static_cast<float>(previousPrice), static_cast<float>(x2),
                 static_cast<float>(price), colour);
}

PricePathEnd DrawPricePath(ModelState& m, Plot& plot, double startPrice, std::uint64_t steps,
                           int colour, const StepsProgress& goOn, PricePathRecord* record,
                           PathPlacing placing) {
  PathColumns path(plot, colour);
  double x = StartPoint(m, startPrice);
  // With steps at 0 this start is the whole result.
  PricePathEnd end{0, m.KK * x};
  path.Add(1, end.price);
  if (record != nullptr) record->Start(1, end.price);
  if (placing == PathPlacing::kBesideTheSteps) {
    // The start took position 1, so the price after step n lies at n + 1, as in the loop further
    // down.
    double nextStep = 2;  // the step number of the next price placed
    PricesBesideSteps beside([&](std::span<const double> prices) {
      for (const double price : prices) {
        path.Add(nextStep, price);
        nextStep += 1;
        if (record != nullptr) record->Add(price);
      }
    });
    for (std::uint64_t step = 1; step <= steps; ++step) {
      x = RandomStep(m, x);
      end.price = m.KK * x;
      end.steps = step;
      beside.Add(end.price);
      // The step is already in the result when goOn is asked, so a stopped path still counts it.
      if (step % kStepsPerReport == 0 && goOn && !goOn(step)) break;
    }
    // Needed after an early stop too: the callback refers to locals of this function.
    beside.Finish();
    return end;
  }
  for (std::uint64_t step = 1; step <= steps; ++step) {
    x = RandomStep(m, x);
    end.price = m.KK * x;
    end.steps = step;
    path.Add(static_cast<double>(step + 1), end.price);
    if (record != nullptr) record->Add(end.price);
    // The drawing so far is on the plot but for the half column being gathered.
    if (step % kStepsPerReport == 0 && goOn && !goOn(step)) break;
  }
  return end;
}

}  // namespace pricemaps::plots
