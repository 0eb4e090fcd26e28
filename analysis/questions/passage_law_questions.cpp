/*
 * Answers questions about a chain's first passage, classes and stationary law, and tests whether a
 * series behaves as a Markov chain. A chain enters as a matrix or a stream, is checked, and is
 * stored with its stationary law if it has one. The passage questions turn a price into target
 * states, let the first-passage law show whether the start can answer, and only then compute by
 * squaring. The series side works in two stages: SeriesCells gathers cells and tallies as prices
 * arrive, and AssessQuestion reads them once the series is complete.
 */
#include "analysis/questions/passage_law_questions.h"

#include "analysis/chain_matrix_file.h"
#include "analysis/chain_products.h"
#include "analysis/question_refusals.h"
#include "analysis/stationary_law.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {
namespace {

// The cell number counts from 1 and serves the refusal texts; the flags are indexed by chain
// state, which counts from 0, so cell 1 is states[0].
struct CellTarget {
  int cell = 0;  // 1..200
  std::vector<bool> states;
};

// Empty for a price outside [0, KK], both ends being allowed; the negated test also catches NaN.
// The callers turn empty into a refusal.
std::optional<CellTarget> TargetOf(const CellChain& chain, const PassageTargetArgument& target) {
  if (!(target.price.value >= 0 && target.price.value <= chain.KK)) return std::nullopt;
  CellTarget cells;
  cells.cell = PriceCell(chain.KK, target.price.value);
  cells.states = PassageTarget(chain.P.rows(), cells.cell, target.region);
  return cells;
}

// The refusal of a target the start never reaches or of a row never left on the way, if either.
std::optional<Refusal> Unanswered(const PassageReach& reach, int start, const CellTarget& cells,
                                  const PassageTargetArgument& target) {
  const std::string where = PassageTargetText(cells.cell, target.region, target.price.text);
  // A start already inside the target is not asked to reach it. An unreachable target is reported
  // ahead of rows never left, so only one reason is given when both hold.
  if (!reach.startsInside && !reach.reachable) return NoAnswerRefusal(TargetNeverReachedText(start, where));
  if (!reach.rowsNeverLeft.empty()) return NoAnswerRefusal(RowsNeverLeftOnTheWayText(reach.rowsNeverLeft, start, where));
  return std::nullopt;
}

// P is moved into the chain first, so the law must be computed from chain.P and not from the
// parameter. Without a stationary law pi keeps length zero, which is how later code can tell.
CellChain WithItsLaw(Eigen::MatrixXd P, double KK) {
  CellChain chain{std::move(P), Eigen::VectorXd(), KK};
  StationaryLaw stationary = StationaryLawOf(chain.P);
  if (stationary.law) chain.pi = std::move(*stationary.law);
  return chain;
}

}  // namespace

Answer<CellChain> CellChainOf(const Eigen::MatrixXd& P, double KK) {
  if (std::optional<std::string> fault = ChainMatrixFault(P)) return ArgumentRefusal(*fault);
  return WithItsLaw(P, KK);
}

Answer<CellChain> CellChainRead(std::istream& in, double KK) {
  ChainMatrixRead read = ReadChainMatrix(in);
  if (!read.chain) return ArgumentRefusal(read.error);
  return WithItsLaw(std::move(*read.chain), KK);
}

std::optional<Refusal> RowsNeverLeftFrom(const CellChain& chain, int start) {
  // The states the law can reach: none is a target, so the first passage sees them all.
  const std::vector<bool> nowhere(static_cast<std::size_t>(chain.P.rows()), false);
  // The law is never stepped here; only its reach from the start is read.
  FirstPassageLaw law(chain.P, start, nowhere);
  if (law.Reach().rowsNeverLeft.empty()) return std::nullopt;
  return NoAnswerRefusal(RowsNeverLeftReachedText(law.Reach().rowsNeverLeft, start));
}

// The law is returned before any step is taken, so the caller steps it from the beginning.
Answer<FirstPassageLaw> PassageLawQuestion(const CellChain& chain, int start, const PassageTargetArgument& target) {
  const std::optional<CellTarget> cells = TargetOf(chain, target);
  if (!cells) return ArgumentRefusal(PriceOutsideRangeText(target.price.text, chain.KK));
  FirstPassageLaw law(chain.P, start, cells->states);
  if (std::optional<Refusal> refusal = Unanswered(law.Reach(), start, *cells, target)) return *refusal;
  return law;
}

// PassageLawQuestion runs first for its refusals and for the chance of never arriving; the
// cumulative chance itself comes from squaring the chain, not from stepping that law.
Answer<PassageByAnswer> PassageByQuestion(const CellChain& chain, int start, const PassageTargetArgument& target,
                                          std::uint64_t steps, unsigned threads) {
  Answer<FirstPassageLaw> law = PassageLawQuestion(chain, start, target);
  if (!law) return law.refusal();
  // Cannot be empty here, since PassageLawQuestion has already refused a price outside the range.
  const std::optional<CellTarget> cells = TargetOf(chain, target);
  PassageByAnswer answer;
  WorkTeam team(ProductThreads(threads, chain.P.rows()));
  answer.cumulative = CumulativeBySquaring(chain.P, start, cells->states, steps, &team);
  answer.never = law->Never();
  answer.maybeNever = law->Reach().maybeNever;
  return answer;
}

Answer<PassageQuantilesAnswer> PassageQuantilesQuestion(const CellChain& chain, int start,
                                                        const PassageTargetArgument& target,
                                                        const std::vector<NumberArgument>& levels,
                                                        unsigned threads) {
  PassageQuantilesAnswer answer;
  // Levels are checked before any work on the chain, and the first bad one refuses the whole list.
  // Their order is kept for the computation below; 0 and 1 themselves are refused.
  for (const NumberArgument& level : levels) {
    if (!(level.value > 0 && level.value < 1)) return ArgumentRefusal(QuantileLevelText(level.text));
    answer.levels.push_back(level.value);
  }
  Answer<FirstPassageLaw> law = PassageLawQuestion(chain, start, target);
  if (!law) return law.refusal();
  const std::optional<CellTarget> cells = TargetOf(chain, target);
  WorkTeam team(ProductThreads(threads, chain.P.rows()));
  // A level can lie beyond reach however many steps are allowed: if the passage never happens with
  // chance 0.3, P(T <= n) stays at or below 0.7 and a level of 0.8 has no n.
  answer.steps = PassageQuantiles(chain.P, start, cells->states, answer.levels, kMostAnalysedSteps, &team);
  answer.never = law->Never();
  answer.maybeNever = law->Reach().maybeNever;
  return answer;
}

ChainStructure ClassesQuestion(const CellChain& chain) { return StructureOf(chain.P); }

Answer<Eigen::VectorXd> StationaryQuestion(const CellChain& chain) {
  StationaryLaw stationary = StationaryLawOf(chain.P);
  // Each recurrent class carries a stationary law of its own, so with several of them no single
  // law can be given.
  if (!stationary.law) return NoAnswerRefusal(NoStationaryLawText(stationary.recurrentClasses));
  return *stationary.law;
}

// A price outside leaves a gap in its place, so its neighbours are not joined into a false
// transition. The place is taken before prices is incremented and counts from 0, skipped values
// excluded: with KK = 20, prices 5, 25, 7 give prices = 3, outside = 1 and firstOutside = 1.
// PriceCell counts from 1, hence the - 1.
void SeriesCells::Price(double price) {
  if (!(price >= 0 && price <= KK_)) {
    if (outside++ == 0) {
      firstOutside = prices;
      firstOutsidePrice = price;
    }
    cells.push_back(kSeriesGap);
  } else {
    cells.push_back(PriceCell(KK_, price) - 1);
  }
  ++prices;
}

Answer<MarkovAssessment> AssessQuestion(const SeriesCells& series, const AssessRequest& request,
                                        const StopCheck& stop) {
  if (series.prices == 0) return SeriesRefusal(NoPriceText());
  if (series.outside > 0) {
    return SeriesRefusal(SeriesOutsideRangeText(series.firstOutsidePrice, series.KK(), series.outside, series.prices),
                         series.firstOutside);
  }
  const std::vector<int>& cells = series.cells;
  // A transition needs two neighbouring cells with no gap between: cells 3, 4, gap, 4, 5 hold two.
  std::uint64_t transitions = 0;
  for (std::size_t t = 1; t < cells.size(); ++t) {
    if (cells[t - 1] != kSeriesGap && cells[t] != kSeriesGap) ++transitions;
  }
  // The floor of 2 lets the smallest allowed number of parts through on a very short series, so
  // that with one transition and two parts it is the length check below that decides, not the
  // argument. Testing for less than 2 first keeps negative values out of the unsigned cast.
  if (request.parts < 2 || static_cast<std::uint64_t>(request.parts) > std::max<std::uint64_t>(transitions, 2)) {
    return ArgumentRefusal(PartsOutsideText(request.parts, transitions));
  }
  const std::uint64_t orderNeeds = OrderTestLeastTransitions();
  const std::uint64_t homogeneityNeeds = HomogeneityTestLeastTransitions(request.parts);
  // The series must meet the larger of the two needs, because both tests are run together.
  if (transitions < std::max(orderNeeds, homogeneityNeeds)) {
    return SeriesRefusal(SeriesTooShortText(transitions, orderNeeds, homogeneityNeeds, request.parts));
  }
  MarkovAssessment assessment =
      AssessMarkovSeries(cells, NN, request.parts, request.simulations, request.seed, 0, stop);
  // One test without a degree of freedom withholds both results; the flags tell the text which one
  // it was.
  if (assessment.order.df == 0 || assessment.homogeneity.df == 0) {
    return NoAnswerRefusal(NoDegreesOfFreedomText(assessment.order.df == 0, assessment.homogeneity.df == 0));
  }
  return assessment;
}

}  // namespace pricemaps::analysis
