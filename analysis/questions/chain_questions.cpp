/*
 * Answers questions put to a chain of price cells: passage times, which of two bounds is reached
 * first, the law after N steps and the mixing time. A question that can refuse checks its
 * arguments before the costly work on the matrix, then turns a result without an answer into a
 * refusal worded by question_refusals.cpp. Cells count from 1 in prices and messages, states from
 * 0 in the matrix, hence the cell - 1 on the way in.
 */
#include "analysis/questions/chain_questions.h"

#include <cmath>

#include "analysis/chain_products.h"
#include "analysis/model_chain.h"
#include "analysis/question_refusals.h"
#include "analysis/spectral_gap.h"
#include "maps/map_evaluation.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {
namespace {

// A price must lie in [0, KK] to have a cell.
bool InRange(const CellChain& chain, double price) { return price >= 0 && price <= chain.KK; }

}  // namespace

CellChain ModelCellChain(const ModelState& m) { return {ModelChain(m), ModelTargetLaw(m), m.KK}; }

int StartState(double KK, double initial) { return UnitCell(StartPoint(KK, initial)) - 1; }

std::vector<bool> PassageTarget(Eigen::Index states, int cell, PassageRegion region) {
  switch (region) {
    case PassageRegion::AtOrBelow:
      return StatesAtOrBelow(states, cell - 1);
    case PassageRegion::AtOrAbove:
      return StatesAtOrAbove(states, cell - 1);
    case PassageRegion::Cell:
      break;
  }
  std::vector<bool> target(static_cast<std::size_t>(states), false);
  // Cell 60 marks state 59; a cell outside 1 to states marks nothing, which leaves the target
  // empty instead of writing past the vector.
  if (cell >= 1 && cell <= states) target[static_cast<std::size_t>(cell - 1)] = true;
  return target;
}

Answer<PassageTimes> PassageQuestion(const CellChain& chain, const NumberArgument& price, PassageRegion region) {
  if (!InRange(chain, price.value)) return ArgumentRefusal(PriceOutsideRangeText(price.text, chain.KK));
  const int cell = PriceCell(chain.KK, price.value);
  const std::vector<bool> target = PassageTarget(chain.P.rows(), cell, region);
  PassageTimes times = MeanPassageTimes(chain.P, target);
  if (!times.stranded.empty()) {
    return NoAnswerRefusal(region == PassageRegion::Cell
                               ? NeverReachedText(times.stranded, cell, price.text)
                               : NeverReachedRegionText(times.stranded, cell, price.text,
                                                        region == PassageRegion::AtOrBelow));
  }
  int outside = 0;
  for (const bool in : target) outside += in ? 0 : 1;
  // Some times beyond the largest double still make an answer; only when all are is there nothing
  // to give. With 200 states and one target cell, 199 such times refuse and 198 do not. A target
  // that covers every state has outside 0, and the first test keeps 0 == 0 from refusing it.
  if (outside > 0 && times.beyondLargest == outside) return NoAnswerRefusal(BeyondLargestText(outside, true));
  return times;
}

Answer<HittingProbabilities> HittingQuestion(const CellChain& chain, const NumberArgument& low,
                                             const NumberArgument& high) {
  // Written as a negation so that a NaN bound is refused as well. Order is tested before range, so
  // 30 and 25 with KK 20 are told of their order.
  if (!(low.value < high.value)) return ArgumentRefusal(BoundsOrderText(low.text, high.text));
  if (!InRange(chain, low.value) || !InRange(chain, high.value)) {
    return ArgumentRefusal(BoundsOutsideRangeText(low.text, high.text, chain.KK));
  }
  const int lowCell = PriceCell(chain.KK, low.value);
  const int highCell = PriceCell(chain.KK, high.value);
  if (lowCell == highCell) return ArgumentRefusal(BoundsInOneCellText(low.text, high.text, lowCell));
  HittingProbabilities hitting = HighBeforeLow(chain.P, lowCell - 1, highCell - 1);
  if (!hitting.stranded.empty()) return NoAnswerRefusal(NeitherBoundReachedText(hitting.stranded, lowCell, highCell));
  return hitting;
}

// Nothing is checked here: start must already be a state of the chain, from 0.
Answer<LawAfterN> NStepQuestion(const CellChain& chain, int start, std::uint64_t steps, unsigned threads) {
  LawAfterN answer;
  WorkTeam team(ProductThreads(threads, chain.P.rows()));
  answer.law = LawAfterSteps(chain.P, start, steps, &team);
  // A chain of several recurrent classes has no one law to be near: no distance (NaN).
  answer.distance = chain.pi.size() == chain.P.rows() ? TotalVariationDistance(answer.law, chain.pi) : NAN;
  return answer;
}

Answer<MixingAnswer> MixingQuestion(const CellChain& chain, std::optional<int> start, const NumberArgument& eps,
                                    unsigned threads) {
  if (!(eps.value > 0 && eps.value < 1)) return ArgumentRefusal(EpsOutsideText(eps.text));
  MixingAnswer answer;
  {
    // The inner block ends the team before the spectral gap is computed, which does not use it.
    WorkTeam team(ProductThreads(threads, chain.P.rows()));
    // The optional is tested for presence, not value, so state 0 counts as a given start.
    answer.mixing = start ? MixingTimeFrom(chain.P, chain.pi, *start, eps.value, kMostAnalysedSteps, &team)
                          : WorstMixingTime(chain.P, chain.pi, eps.value, kMostAnalysedSteps, &team);
  }
  if (answer.mixing.status != MixingTime::Status::Reached) {
    return NoAnswerRefusal(NoMixingTimeText(answer.mixing, eps.value));
  }
  answer.relaxationTime = ReversibleSpectralGap(chain.P, chain.pi).relaxationTime;
  return answer;
}

}  // namespace pricemaps::analysis
