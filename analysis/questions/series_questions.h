#pragma once
// The questions asked of a price series, one function each, with every rule that decides whether
// the series can answer it. The batch tool and the Python module read the series and write the
// answer; what lies between is here, so that both accept and refuse alike.
//
// A question that needs only the transitions of the series takes them counted
// (analysis/transition_tally.h) or its moments (analysis/log_price_moments.h), so that the series
// need not be held; one that needs the prices themselves takes them kept
// (analysis/price_series_reader.h). The likelihood of a series under a model and the fit of the model's
// dynamics to a series are questions of this kind and join them here.

#include <cstddef>
#include <vector>

#include "analysis/chain_estimate.h"
#include "analysis/log_price_moments.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/questions/question_answer.h"
#include "analysis/transition_tally.h"

namespace pricemaps::analysis {

// estimate: the maximum-likelihood chain on the 200 cells of [0, KK]. Refused: a series without a
// price, one with a price outside [0, KK] (naming the first and how many there are: piling them
// into the first or the last cell would make up transitions the series never made), and one of a
// single price.
Answer<ChainEstimate> EstimateQuestion(const TransitionTally& tally);

// calibrate: the lognormal law the prices suggest and the KK of a model that holds the series and
// nearly all of that law (analysis/lognormal_calibration.h).
struct Calibration {
  LognormalFit fit;
  double KK = 0;
};
// Refused: no price, a price not above 0 (naming the first), a series of one repeated price (no
// spread to fit), and a fitted law that 200 cells of that range cannot build (no answer). A gap in
// the series does not matter here: the law is that of the prices, not of their steps.
Answer<Calibration> CalibrateQuestion(const LogPriceMoments& moments);

}  // namespace pricemaps::analysis
