#include "analysis/questions/series_questions.h"

#include <algorithm>

#include "analysis/question_refusals.h"

namespace pricemaps::analysis {

Answer<ChainEstimate> EstimateQuestion(const TransitionTally& tally) {
  if (tally.Prices() == 0) return SeriesRefusal(NoPriceText());
  if (tally.Outside() > 0) {
    return SeriesRefusal(SeriesOutsideRangeText(tally.FirstOutsidePrice(), tally.KK(), tally.Outside(), tally.Prices()),
                         tally.FirstOutside());
  }
  if (tally.Prices() < 2) return SeriesRefusal(OnePriceText());
  return EstimateFromCounts(tally.Counts(), tally.Transitions());
}

Answer<Calibration> CalibrateQuestion(const std::vector<double>& prices) {
  if (prices.empty()) return SeriesRefusal(NoPriceText());
  double largest = 0;
  for (std::size_t k = 0; k < prices.size(); ++k) {
    if (!(prices[k] > 0)) return SeriesRefusal(NonPositivePriceText(prices[k]), k);
    largest = std::max(largest, prices[k]);
  }
  Calibration calibration;
  calibration.fit = FitLognormal(prices);
  if (!(calibration.fit.sigma > 0)) return SeriesRefusal(ConstantSeriesText());
  calibration.KK = CalibratedRangeEnd(calibration.fit, largest);
  if (Outcome law = BuildCalibratedLaw(calibration.fit, calibration.KK); !law) {
    return NoAnswerRefusal(CalibratedLawRefusedText(calibration.fit, calibration.KK, law.reason));
  }
  return calibration;
}

}  // namespace pricemaps::analysis
