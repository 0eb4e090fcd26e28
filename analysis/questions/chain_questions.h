#pragma once
// The questions asked of a chain on the 200 cells of [0, KK], one function each, with every rule
// that decides whether the question has sense and whether the chain answers it: passage times,
// high before low, the law after n steps and the mixing time. The batch tool and the Python
// module read the arguments and write the answer; the rules and the refusals are these.

#include <Eigen/Core>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/law_after_steps.h"
#include "analysis/mixing_time.h"
#include "analysis/passage_times.h"
#include "analysis/questions/question_answer.h"
#include "model/model_state.h"

namespace pricemaps::analysis {

// The chain a question is asked of: state k (0..199) is the cell k + 1 of [0, KK], pi the law it
// settles to.
struct CellChain {
  Eigen::MatrixXd P;
  Eigen::VectorXd pi;
  double KK = 0;
};
// The model's own n-band chain and target law.
CellChain ModelCellChain(const ModelState& m);

// A number the caller gave, with the text it was given as, which the refusals quote. A text that
// is no number comes as NaN and is refused as out of its range.
struct NumberArgument {
  double value = 0;
  std::string text;
};

// The state of the cell a run from the initial price starts in, as the simulations place it.
int StartState(double KK, double initial);

// The target of passage PRICE: the cell of the price, every cell at or below it (--below), or
// every cell at or above it (--above).
enum class PassageRegion { Cell, AtOrBelow, AtOrAbove };
// The target states of `cell` (1..200) and `region` on a chain of `states` states.
std::vector<bool> PassageTarget(Eigen::Index states, int cell, PassageRegion region);

// passage PRICE: the mean first-passage times into the target of the price, which lies in [0, KK].
// Times above the largest double are +infinity, counted in `beyondLargest`, and said by
// BeyondLargestText; when every cell outside the target has such a time, the question is left
// without an answer.
Answer<PassageTimes> PassageQuestion(const CellChain& chain, const NumberArgument& price,
                                     PassageRegion region = PassageRegion::Cell);

// hitting LOW HIGH: the chance from each cell to reach the cell of HIGH or above before the cell
// of LOW or below; LOW < HIGH, both in [0, KK] and in different cells.
Answer<HittingProbabilities> HittingQuestion(const CellChain& chain, const NumberArgument& low,
                                             const NumberArgument& high);

// nstep N: the law after `steps` steps (1 to kMostAnalysedSteps, checked by the caller's rule)
// from `start`, and its total variation distance to pi (NaN for a chain with no pi). The squarings
// of the chain run on `threads` threads (0: every core, one inside a task of a sweep), which the
// question starts and ends: the same law, bit for bit, on any number of threads.
struct LawAfterN {
  Eigen::RowVectorXd law;
  double distance = 0;
};
Answer<LawAfterN> NStepQuestion(const CellChain& chain, int start, std::uint64_t steps, unsigned threads = 0);

// mixing EPS: the least n whose law from `start`, or with no start from the slowest state, lies
// within eps (0 < eps < 1) of pi, and the chain's relaxation time; the squarings on `threads`
// threads as for nstep.
struct MixingAnswer {
  MixingTime mixing;  // status Reached
  double relaxationTime = 0;
};
Answer<MixingAnswer> MixingQuestion(const CellChain& chain, std::optional<int> start, const NumberArgument& eps,
                                    unsigned threads = 0);

}  // namespace pricemaps::analysis
