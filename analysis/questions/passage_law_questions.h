#pragma once
// The questions of the law of the first passage, of a chain's structure, of its stationary law and
// of whether a series is a first-order homogeneous chain, one function each, with every rule that
// decides whether the question has sense and whether the chain or the series answers it.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "analysis/chain_classes.h"
#include "analysis/first_passage_law.h"
#include "analysis/markov_assessment.h"
#include "analysis/price_sink.h"
#include "analysis/questions/chain_questions.h"
#include "analysis/questions/question_answer.h"
#include "maps/visit_count.h"

namespace pricemaps::analysis {

// A chain given as a matrix (Python's Chain) or as the CSV of the chain and estimate commands
// (--chain FILE), on the 200 cells of [0, KK]; pi is its stationary law where it has one, else
// empty (then nstep gives no distance and mixing no time). Refused (argument), naming the row or
// the line: a matrix that is no chain (analysis/chain_matrix_file.h).
Answer<CellChain> CellChainOf(const Eigen::MatrixXd& P, double KK);
Answer<CellChain> CellChainRead(std::istream& in, double KK);

// nstep and mixing from `start` follow the law wherever it goes: refused (no answer) when it can
// step into a row never left, naming the rows.
std::optional<Refusal> RowsNeverLeftFrom(const CellChain& chain, int start);

// A passage question's target: the cell of PRICE, or every cell at or below it, or at or above.
struct PassageTargetArgument {
  NumberArgument price;
  PassageRegion region = PassageRegion::Cell;
};

// passage PRICE --law N: the law from `start` stepped one step at a time by the caller (up to N,
// 1 to kMostLawSteps, which the caller's rule checks). Refused: a price outside [0, KK]; a target
// the start never reaches (no answer, as passage refuses it); a row never left on the way (no
// answer, naming the rows: the chain says nothing of what follows there).
Answer<FirstPassageLaw> PassageLawQuestion(const CellChain& chain, int start, const PassageTargetArgument& target);

// passage PRICE --by N: P(T <= N), N from 1 to kMostAnalysedSteps, with P(T = infinity). The
// squarings of the chain run on `threads` threads (0: every core, one inside a task of a sweep),
// which the question starts and ends: the same answer, bit for bit, on any number of threads.
struct PassageByAnswer {
  double cumulative = 0;
  double never = 0;
  bool maybeNever = false;
};
Answer<PassageByAnswer> PassageByQuestion(const CellChain& chain, int start, const PassageTargetArgument& target,
                                          std::uint64_t steps, unsigned threads = 0);

// passage PRICE --quantiles Q1,Q2,...: for each level (strictly between 0 and 1, else refused),
// the least n with P(T <= n) >= level, none when it is not reached by kMostAnalysedSteps; the
// squarings on `threads` threads as for --by.
struct PassageQuantilesAnswer {
  std::vector<double> levels;
  std::vector<std::optional<std::uint64_t>> steps;
  double never = 0;
  bool maybeNever = false;
};
Answer<PassageQuantilesAnswer> PassageQuantilesQuestion(const CellChain& chain, int start,
                                                        const PassageTargetArgument& target,
                                                        const std::vector<NumberArgument>& levels,
                                                        unsigned threads = 0);

// classes: the communicating classes, their kind and period, and the absorbing cells.
ChainStructure ClassesQuestion(const CellChain& chain);

// stationary: the law the chain settles to; refused (no answer) when it has several recurrent
// classes, naming them. Of the model it is its target law, which the caller gives as it is.
Answer<Eigen::VectorXd> StationaryQuestion(const CellChain& chain);

// The cells of a series on [0, KK] as the series reader hands its prices (analysis/price_sink.h),
// kSeriesGap for a value skipped; a price outside [0, KK] is counted apart (no cell), as estimate
// counts it.
class SeriesCells : public PriceSink {
 public:
  explicit SeriesCells(double KK) : KK_(KK) {}
  void Price(double price) override;
  void Gap() override { cells.push_back(kSeriesGap); }
  double KK() const { return KK_; }

  std::vector<int> cells;
  std::uint64_t prices = 0;
  std::uint64_t outside = 0;
  std::uint64_t firstOutside = 0;  // its place among the prices, when outside > 0
  double firstOutsidePrice = 0;

 private:
  double KK_;
};

// assess: the order and homogeneity tests of the series' cells. Refused: a price outside [0, KK]
// (a series refusal naming the first, as estimate refuses it), parts below 2 or above the
// transitions (argument), a series with fewer transitions than either test needs (a series
// refusal saying how many each needs), a test left with no degree of freedom (no answer, saying
// why).
struct AssessRequest {
  int parts = 4;
  std::uint64_t simulations = 0;
  std::uint64_t seed = 0;
};
Answer<MarkovAssessment> AssessQuestion(const SeriesCells& series, const AssessRequest& request,
                                        const StopCheck& stop = {});

}  // namespace pricemaps::analysis
