#pragma once
// The words in which the chain's questions and the series commands decline: a price outside the
// model's range, a chain that gives no answer, a series that cannot be used. The batch tool prints
// them after "pricemaps-batch: COMMAND: " and the Python module raises them after "COMMAND: ", so
// that both say the same. Prices the caller typed come as the caller's own text; numbers the model
// or the series holds are written in their shortest exact form, a zero as 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/questions/chain_questions.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/mixing_time.h"

namespace pricemaps::analysis {

// "the price 25 must lie from 0 to KK (20)"
std::string PriceOutsideRangeText(const std::string& price, double KK);
// "LOW (1) and HIGH (30) must lie from 0 to KK (20)"
std::string BoundsOutsideRangeText(const std::string& low, const std::string& high, double KK);
// "LOW (3) must lie below HIGH (2)"
std::string BoundsOrderText(const std::string& low, const std::string& high);
// "LOW (3) and HIGH (3.01) lie in the same cell 31: no cell lies between them"
std::string BoundsInOneCellText(const std::string& low, const std::string& high, int cell);

// The states (0-based) from which a passage or a hitting question has no answer.
// "from cells 1-40 the chain never reaches cell 60 (the cell of 7.5): their passage time is infinite"
std::string NeverReachedText(const std::vector<int>& stranded, int cell, const std::string& price);
// The same for a region: "... never reaches cell 60 or below (the cell of 7.5 and those below it):
// their passage time is infinite"; `below` false for "or above".
std::string NeverReachedRegionText(const std::vector<int>& stranded, int cell, const std::string& price, bool below);
// Passage times above the largest double, which the tables write as inf: "from 3 cells the expected
// time exceeds the largest double (about 1.8e308 steps): written as inf"; with `all`, "from every
// cell outside the target the expected time exceeds the largest double (about 1.8e308 steps): no
// time can be written".
std::string BeyondLargestText(int cells, bool all);
// "from cell 57 the chain reaches neither cell 4 or below nor cell 12 or above: no probability of
// either first"
std::string NeitherBoundReachedText(const std::vector<int>& stranded, int lowCell, int highCell);

// "the price 'abc' is not a finite decimal number": a price argument (`what`: "the price", "LOW",
// "HIGH") that is no number.
std::string NotANumberText(const std::string& what, const std::string& text);

// "EPS must be a number strictly between 0 and 1, not '2'"
std::string EpsOutsideText(const std::string& eps);
// Why there is no mixing time, for a status other than Reached.
std::string NoMixingTimeText(const MixingTime& mixing, double eps);

// "the series holds no price"
std::string NoPriceText();
// "the price 25 lies outside [0, KK] (KK = 20); 3 of the 100 prices do, and the series is refused:
// set a KK that holds it (see calibrate)"
std::string SeriesOutsideRangeText(double price, double KK, std::size_t outside, std::size_t prices);
// "the estimated chain is reducible: the 57 cells the series visits form 3 communicating classes
// (a cell of one class cannot reach those of another), so questions of the chain may have no answer"
std::string ReducibleEstimateText(int visitedCells, int classes);
// "the series holds one price: no transition to count"
std::string OnePriceText();
// "the price -1 is not above 0: a lognormal law has only positive prices"
std::string NonPositivePriceText(double price);
// "every price of the series is the same: the fitted sigma would be 0"
std::string ConstantSeriesText();
// "the fitted law (mu 1, sigma 0.001) cannot be built on 200 cells up to KK 3: REASON"
std::string CalibratedLawRefusedText(const LognormalFit& fit, double KK, const std::string& reason);

// "the series holds no transition: a gap follows every price"
std::string NoTransitionText();
// "the price 7.5 lies 57 cells from the price before it, more than a band of s = 50 holds: ..."
std::string JumpWiderThanBandsText(double price, int jump, int s);
// "the series holds 3 transitions, fewer than the 4 parameters of the model"
std::string FewerTransitionsThanParametersText(std::uint64_t transitions, int parameters);
// "the search did not converge within its evaluations (2400): the best point found is --set ...
// (log-likelihood -1234.5)"
std::string NotConvergedText(const std::string& settings, double logLikelihood, int evaluations);
// "the fitted settings do not build a model: REASON"
std::string FittedModelRefusedText(const std::string& reason);
// "stopped"
std::string StoppedText();
// The law of the first passage, a chain's stationary law and the order and homogeneity tests.
// "cell 60 (the cell of 7.5)", "cell 60 or below (the cell of 7.5 and those below it)"
std::string PassageTargetText(int cell, PassageRegion region, const std::string& price);
// "from cell 101 the chain never reaches cell 60 (the cell of 7.5): its passage time is infinite"
std::string TargetNeverReachedText(int start, const std::string& target);
// "from cell 101 the chain can step into cells 150-200 before it reaches TARGET, rows never left
// (all 0): the chain says nothing of where it goes from there"
std::string RowsNeverLeftOnTheWayText(const std::vector<int>& rows, int start, const std::string& target);
// "from cell 101 the chain can step into cells 150-200, rows never left (all 0): the chain says
// nothing of where it goes from there"
std::string RowsNeverLeftReachedText(const std::vector<int>& rows, int start);
// "N must be a whole number from 1 to 10000000, not '0'"
std::string LawStepsText(const std::string& steps);
// "each level of --quantiles must lie strictly between 0 and 1, not '1.5'"
std::string QuantileLevelText(const std::string& level);
// "the chain has 2 recurrent classes (cells 1-3; cells 4-5): each has a stationary law of its own"
std::string NoStationaryLawText(const std::vector<std::vector<int>>& recurrentClasses);
// "--parts 1: the series must be cut into 2 parts or more, and no more parts than its 12 transitions"
std::string PartsOutsideText(int parts, std::uint64_t transitions);
// "the series holds 12 transitions: the order test needs at least 21, the homogeneity test with
// 4 parts at least 20"
std::string SeriesTooShortText(std::uint64_t transitions, std::uint64_t order, std::uint64_t homogeneity, int parts);
// "no cell of the series holds enough transitions for the order test: ..."
std::string NoDegreesOfFreedomText(bool order, bool homogeneity);

}  // namespace pricemaps::analysis
