/*
 * Answers two questions from figures already gathered over a price series, without reading the
 * prices themselves. Each runs its checks in a fixed order and returns the refusal of the first
 * that fails.
 */
#include "analysis/questions/series_questions.h"

#include "analysis/question_refusals.h"

namespace pricemaps::analysis {

Answer<ChainEstimate> EstimateQuestion(const TransitionTally& tally) {
  if (tally.Prices() == 0) return SeriesRefusal(NoPriceText());
  if (tally.Outside() > 0) {
    return SeriesRefusal(SeriesOutsideRangeText(tally.FirstOutsidePrice(), tally.KK(), tally.Outside(), tally.Prices()),
                         tally.FirstOutside());
  }
  // Asked after the range check, so a lone price outside [0, KK] is refused with its place.
  if (tally.Prices() < 2) return SeriesRefusal(OnePriceText());
  return EstimateFromCounts(tally.Counts(), tally.Transitions());
}

Answer<Calibration> CalibrateQuestion(const LogPriceMoments& moments) {
  if (moments.Prices() == 0) return SeriesRefusal(NoPriceText());
  if (moments.NotAbove0() > 0) {
    return SeriesRefusal(NonPositivePriceText(moments.FirstNotAbove0Price()), moments.FirstNotAbove0());
  }
  Calibration calibration;
  calibration.fit = FitLognormalToMoments(moments);
  // Negated so that a NaN sigma is refused along with 0.
  if (!(calibration.fit.sigma > 0)) return SeriesRefusal(ConstantSeriesText());
  calibration.KK = CalibratedRangeEnd(calibration.fit, moments.Largest());
  // Built only to learn whether it can be; the answer carries just the fit and KK.
  if (Outcome law = BuildCalibratedLaw(calibration.fit, calibration.KK); !law) {
    return NoAnswerRefusal(CalibratedLawRefusedText(calibration.fit, calibration.KK, law.reason));
  }
  return calibration;
}

}  // namespace pricemaps::analysis
