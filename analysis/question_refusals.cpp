/*
 * Puts into words why a question of the chain or a series command declines. Whether a refusal
 * applies is settled by the caller; the branches here only pick the wording, from a flag, a count,
 * a region or a status. Doubles go through Number and lists of states through CellsText, so that a
 * value reads alike in every text. Cells are written from 1: a parameter named cell already counts
 * so, while a start is a state from 0 and gets 1 added.
 */
#include "analysis/question_refusals.h"

#include "analysis/first_passage_law.h"
#include "analysis/passage_times.h"
#include "model/decimal_text.h"

namespace pricemaps::analysis {
namespace {

// A zero as 0, never -0: it reads back the same and is what the tables write.
std::string Number(double value) { return ShortestNumberText(value == 0 ? 0.0 : value); }

// The letters KK stay beside the value, so that the text names the setting that bounds the price.
// Both ends belong to the range, as InRange in chain_questions.cpp accepts 0 and KK themselves.
std::string RangeText(double KK) { return "from 0 to KK (" + Number(KK) + ")"; }

}  // namespace

std::string PriceOutsideRangeText(const std::string& price, double KK) {
  return "the price " + price + " must lie " + RangeText(KK);
}

std::string BoundsOutsideRangeText(const std::string& low, const std::string& high, double KK) {
  return "LOW (" + low + ") and HIGH (" + high + ") must lie " + RangeText(KK);
}

// Equal bounds get these words too, since HittingQuestion asks for low < high strictly: 3 and 3
// give "LOW (3) must lie below HIGH (3)".
std::string BoundsOrderText(const std::string& low, const std::string& high) {
  return "LOW (" + low + ") must lie below HIGH (" + high + ")";
}

std::string BoundsInOneCellText(const std::string& low, const std::string& high, int cell) {
  return "LOW (" + low + ") and HIGH (" + high + ") lie in the same cell " + std::to_string(cell) +
         ": no cell lies between them";
}

// The two arguments count differently: stranded holds states from 0, cell is the number from
// PriceCell and is written as it comes, so cell 60 is passed as 60 and not 59.
std::string NeverReachedText(const std::vector<int>& stranded, int cell, const std::string& price) {
  return "from " + CellsText(stranded) + " the chain never reaches cell " + std::to_string(cell) + " (the cell of " +
         price + "): their passage time is infinite";
}

// The flag switches two phrases that must agree, "or below" with "those below it" and "or above"
// with "those above it". A target of a single cell goes to NeverReachedText instead.
std::string NeverReachedRegionText(const std::vector<int>& stranded, int cell, const std::string& price, bool below) {
  return "from " + CellsText(stranded) + " the chain never reaches cell " + std::to_string(cell) +
         (below ? " or below" : " or above") + " (the cell of " + price + (below ? " and those below it" : " and those above it") +
         "): their passage time is infinite";
}

// With all set, cells is not read: the count adds nothing once no time is left to write. Otherwise
// the text is a note beside times that are still given, and 1 reads "from 1 cell", 3 "from 3
// cells".
std::string BeyondLargestText(int cells, bool all) {
  const std::string exceeds = " the expected time exceeds the largest double (about 1.8e308 steps)";
  if (all) return "from every cell outside the target" + exceeds + ": no time can be written";
  return "from " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") + exceeds + ": written as inf";
}

std::string NeitherBoundReachedText(const std::vector<int>& stranded, int lowCell, int highCell) {
  return "from " + CellsText(stranded) + " the chain reaches neither cell " + std::to_string(lowCell) +
         " or below nor cell " + std::to_string(highCell) + " or above: no probability of either first";
}

// The quotes make an empty argument or stray blanks visible in the message.
std::string NotANumberText(const std::string& what, const std::string& text) {
  return what + " '" + text + "' is not a finite decimal number";
}

std::string EpsOutsideText(const std::string& eps) {
  return "EPS must be a number strictly between 0 and 1, not '" + eps + "'";
}

// Which fields of mixing are read depends on its status: period for Periodic, start and distance
// for BeyondLimit, and steps as well for BelowFloor.
std::string NoMixingTimeText(const MixingTime& mixing, double eps) {
  switch (mixing.status) {
    case MixingTime::Status::Reducible:
      return "the chain is reducible (some cell cannot reach some other): its law need not approach the target "
             "law, and there is no mixing time";
    case MixingTime::Status::Periodic:
      return "the chain is periodic with period " + std::to_string(mixing.period) +
             ": its law never settles, and there is no mixing time";
    // The 1e12 is written out here, while MixingQuestion passes kMostAnalysedSteps as the limit: a
    // change of that constant calls for a change of these words.
    case MixingTime::Status::BeyondLimit:
      return "from cell " + std::to_string(mixing.start + 1) + " the total variation distance is still " +
             Number(mixing.distance) + " after 1e12 steps, above " + Number(eps) +
             ": the mixing time lies beyond 1e12 steps";
    // Here distance is the smallest one that can be computed, not, as for BeyondLimit, what
    // remained when the steps ran out.
    case MixingTime::Status::BelowFloor:
      return "EPS is below the smallest distance that can be computed, " + Number(mixing.distance) + " (from cell " +
             std::to_string(mixing.start + 1) + ", reached after " + std::to_string(mixing.steps) +
             " steps: below it the distance is the rounding of the laws, not the chain's)";
    // Leaves the switch for the plain sentence below, which also gives the function a value to
    // return on every path.
    case MixingTime::Status::Reached:
      break;
  }
  return "the mixing time is " + std::to_string(mixing.steps) + " steps";
}

std::string SeriesOutsideRangeText(double price, double KK, std::size_t outside, std::size_t prices) {
  return "the price " + Number(price) + " lies outside [0, KK] (KK = " + Number(KK) + "); " +
         std::to_string(outside) + " of the " + std::to_string(prices) +
         " prices do, and the series is refused: set a KK that holds it (see calibrate)";
}

std::string NoPriceText() { return "the series holds no price"; }

std::string ReducibleEstimateText(int visitedCells, int classes) {
  return "the estimated chain is reducible: the " + std::to_string(visitedCells) + " cells the series visits form " +
         std::to_string(classes) +
         " communicating classes (a cell of one class cannot reach those of another), so questions of the chain "
         "may have no answer";
}

std::string OnePriceText() { return "the series holds one price: no transition to count"; }

std::string NonPositivePriceText(double price) {
  return "the price " + Number(price) + " is not above 0: a lognormal law has only positive prices";
}

std::string ConstantSeriesText() { return "every price of the series is the same: the fitted sigma would be 0"; }

std::string CalibratedLawRefusedText(const LognormalFit& fit, double KK, const std::string& reason) {
  return "the fitted law (mu " + Number(fit.mu) + ", sigma " + Number(fit.sigma) +
         ") cannot be built on 200 cells up to KK " + Number(KK) + ": " + reason;
}

std::string NoTransitionText() { return "the series holds no transition: a gap follows every price"; }

std::string JumpWiderThanBandsText(double price, int jump, int s) {
  std::string text = "the price " + Number(price) + " lies " + std::to_string(jump) +
                     " cells from the price before it, more than a band of s = " + std::to_string(s) + " holds";
  if (s < 50) return text + ": choose s = " + std::to_string(jump) + " or more, or s auto";
  return text + " (the widest band): the cells of this KK are too narrow for the series' moves, or it jumps";
}

// Only a count of exactly 1 takes the singular; 0 reads "0 transitions".
std::string FewerTransitionsThanParametersText(std::uint64_t transitions, int parameters) {
  return "the series holds " + std::to_string(transitions) + (transitions == 1 ? " transition" : " transitions") +
         ", fewer than the " + std::to_string(parameters) + " parameters of the model";
}

std::string NotConvergedText(const std::string& settings, double logLikelihood, int evaluations) {
  return "the search did not converge within its evaluations (" + std::to_string(evaluations) +
         "): the best point found is " + settings + " (log-likelihood " + Number(logLikelihood) + ")";
}

std::string FittedModelRefusedText(const std::string& reason) {
  return "the fitted settings do not build a model: " + reason;
}

std::string StoppedText() { return "stopped"; }

// Gives a phrase rather than a sentence, to be passed as target to TargetNeverReachedText and
// RowsNeverLeftOnTheWayText, which put it after "reaches". A single cell leaves the switch for the
// last return.
std::string PassageTargetText(int cell, PassageRegion region, const std::string& price) {
  const std::string cellText = "cell " + std::to_string(cell);
  switch (region) {
    case PassageRegion::AtOrBelow:
      return cellText + " or below (the cell of " + price + " and those below it)";
    case PassageRegion::AtOrAbove:
      return cellText + " or above (the cell of " + price + " and those above it)";
    case PassageRegion::Cell:
      break;
  }
  return cellText + " (the cell of " + price + ")";
}

std::string TargetNeverReachedText(int start, const std::string& target) {
  return "from cell " + std::to_string(start + 1) + " the chain never reaches " + target +
         ": its passage time is infinite";
}

std::string RowsNeverLeftOnTheWayText(const std::vector<int>& rows, int start, const std::string& target) {
  return "from cell " + std::to_string(start + 1) + " the chain can step into " + CellsText(rows) +
         " before it reaches " + target + ", rows never left (all 0): the chain says nothing of where it goes from there";
}

std::string RowsNeverLeftReachedText(const std::vector<int>& rows, int start) {
  return "from cell " + std::to_string(start + 1) + " the chain can step into " + CellsText(rows) +
         ", rows never left (all 0): the chain says nothing of where it goes from there";
}

// The upper end is taken from kMostLawSteps, so the message follows the constant. The steps come
// as text because what was typed may be no number at all.
std::string LawStepsText(const std::string& steps) {
  return "N must be a whole number from 1 to " + std::to_string(kMostLawSteps) + ", not '" + steps + "'";
}

std::string QuantileLevelText(const std::string& level) {
  return "each level of --quantiles must lie strictly between 0 and 1, not '" + level + "'";
}

std::string NoStationaryLawText(const std::vector<std::vector<int>>& recurrentClasses) {
  std::string text = "the chain has " + std::to_string(recurrentClasses.size()) + " recurrent classes (";
  for (std::size_t k = 0; k < recurrentClasses.size(); ++k) {
    // The separator goes before every class but the first, so two classes are joined by one "; "
    // and none trails before the closing bracket.
    if (k > 0) text += "; ";
    text += CellsText(recurrentClasses[k]);
  }
  return text + "): each has a stationary law of its own, and the chain no one law";
}

// One sentence covers both ends of the allowed range, so the caller need not say which was missed:
// 1 part, or 13 parts of 12 transitions, read the same but for the number.
std::string PartsOutsideText(int parts, std::uint64_t transitions) {
  return "--parts " + std::to_string(parts) + ": the series must be cut into 2 parts or more, and no more than its " +
         std::to_string(transitions) + " transitions";
}

// order and homogeneity are the least counts the tests need, worked out by the caller. They are
// neighbours of the same type, so swapping them compiles and gives a wrong message: (12, 21, 20,
// 4) means 21 for the order test and 20 for homogeneity with 4 parts.
std::string SeriesTooShortText(std::uint64_t transitions, std::uint64_t order, std::uint64_t homogeneity, int parts) {
  return "the series holds " + std::to_string(transitions) + " transitions: the order test needs at least " +
         std::to_string(order) + ", the homogeneity test with " + std::to_string(parts) + " parts at least " +
         std::to_string(homogeneity);
}

// A true flag marks a test left without a degree of freedom. Both true give "either test";
// whatever is not order falls to the homogeneity test, so at least one flag must be true for the
// words to hold.
std::string NoDegreesOfFreedomText(bool order, bool homogeneity) {
  const std::string which = order && homogeneity ? "either test"
                            : order              ? "the order test"
                                                 : "the homogeneity test";
  return "no cell of the series holds enough transitions for " + which +
         " (a cell needs two rows of at least 5 transitions, those before it or those of two parts, that "
         "reach two groups of next cells): it has no degree of freedom";
}

}  // namespace pricemaps::analysis
