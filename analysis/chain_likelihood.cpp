/*
 * Scores counted transitions under a given chain and under the free chain fitted to the same
 * counts, then compares the two. Both LikelihoodUnder functions feed one template that differs
 * only in how it reads a probability. ReportLikelihood takes such a score, computes the free
 * chain's own from the counts, and passes both to the criteria and the ratio test. An impossible
 * transition travels through as minus infinity rather than as an error.
 */
#include "analysis/chain_likelihood.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>

namespace pricemaps::analysis {
namespace {

// The same sum for any way of reading P(from, to), in the counts' order.
template <class Entry>
SeriesLikelihood Likelihood(const TransitionCounts& counts, Entry entry) {
  SeriesLikelihood result;
  result.transitions = counts.transitions;
  double total = 0;
  for (const TransitionCount& pair : counts.pairs) {
    const double p = entry(pair.from, pair.to);
    // Impossible pairs are tallied instead of ending the loop, so that the report covers all of
    // them. The smallest place is kept, whatever the order of the pairs.
    if (!(p > 0)) {
      result.zeroProbabilityTransitions += pair.count;
      if (!result.firstZeroPlace || pair.firstPlace < *result.firstZeroPlace) result.firstZeroPlace = pair.firstPlace;
      continue;
    }
    total += static_cast<double>(pair.count) * std::log(p);
  }
  // One impossible step outweighs the finite total, which is then dropped.
  result.logLikelihood = result.zeroProbabilityTransitions > 0 ? -std::numeric_limits<double>::infinity() : total;
  result.meanLogLikelihood =
      counts.transitions > 0 ? result.logLikelihood / static_cast<double>(counts.transitions) : 0.0;
  return result;
}

}  // namespace

SeriesLikelihood LikelihoodUnderChain(const TransitionCounts& counts, const Eigen::MatrixXd& chain) {
  // Cells count from 1 and the matrix from 0.
  return Likelihood(counts, [&](int from, int to) { return chain(from - 1, to - 1); });
}

SeriesLikelihood LikelihoodUnderModel(const TransitionCounts& counts, const ModelState& m) {
  return Likelihood(counts, [&](int from, int to) { return m.transMatrix(from, to); });
}

double FreeChainLogLikelihood(const TransitionCounts& counts) {
  // The row sums first, then the terms in the counts' order.
  std::vector<double> left(NN + 1, 0.0);
  // Slot 0 stays unused because cells count from 1. All row sums must be complete before the first
  // logarithm.
  for (const TransitionCount& pair : counts.pairs) left[pair.from] += static_cast<double>(pair.count);
  double total = 0;
  for (const TransitionCount& pair : counts.pairs) {
    const double n = static_cast<double>(pair.count);
    // Counts 3 and 1 out of one cell give 3 ln 0.75 + ln 0.25, about -2.25. Each count must be
    // positive, since 0 times ln 0 is NaN.
    total += n * std::log(n / left[pair.from]);
  }
  return total;
}

int FreeChainParameters(const TransitionCounts& counts) {
  // Needs each distinct pair listed once. Two successors of one cell and one of another make 3
  // pairs over 2 rows, so 1 free parameter.
  return static_cast<int>(counts.pairs.size()) - RowsLeft(counts);
}

// s matters only for the Free shape: s = 3 gives 8, and s = 1 gives the same 4 as Constant.
int ModelParameters(DynamicsShape shape, int s) { return shape == DynamicsShape::Constant ? 4 : 2 + 2 * s; }

DynamicsShape ShapeOf(const ModelState& m) {
  // The clamp keeps the loop within kMaxS. With s of 0 or 1 there is nothing to compare and the
  // shape is Constant; the comparison is exact, without a tolerance.
  const int s = std::clamp(m.s, 0, kMaxS);
  for (int i = 2; i <= s; ++i) {
    if (m.c(i) != m.c(1) || m.d(i) != m.d(1)) return DynamicsShape::Free;
  }
  return DynamicsShape::Constant;
}

InformationCriteria Criteria(double logLikelihood, int parameters, std::uint64_t transitions) {
  // With no transitions the logarithm is taken of 1, so the penalty is 0 and not minus infinity.
  // For ln L = -100, k = 4 and n = 1000 the results are 208 and about 227.6.
  const double k = parameters;
  return {2 * k - 2 * logLikelihood, k * std::log(static_cast<double>(std::max<std::uint64_t>(transitions, 1))) -
                                         2 * logLikelihood};
}

LikelihoodRatioTest TestAgainstFreeChain(double modelLogLikelihood, int modelParameters, double freeLogLikelihood,
                                         int freeParameters) {
  LikelihoodRatioTest test;
  // The free chain is the most likely chain of all, so the statistic is 0 or more; a model that
  // equals it may come out a rounding above it.
  test.statistic = std::max(0.0, 2 * (freeLogLikelihood - modelLogLikelihood));
  test.degreesOfFreedom = freeParameters - modelParameters;
  if (test.degreesOfFreedom < 1) return test;
  // A model that gives some observed step probability 0 has an infinite statistic, so the p-value
  // is set to 0 without evaluating the distribution.
  if (std::isinf(test.statistic)) {
    test.pValue = 0.0;
  } else {
    const boost::math::chi_squared law(test.degreesOfFreedom);
    // The complement computes the upper tail directly; 1 - cdf would round small p-values to 0.
    test.pValue = boost::math::cdf(boost::math::complement(law, test.statistic));
  }
  return test;
}

LikelihoodReport ReportLikelihood(const TransitionCounts& counts, const SeriesLikelihood& model,
                                  int modelParameters) {
  LikelihoodReport report;
  report.model = model;
  report.modelParameters = modelParameters;
  // Both sets of criteria use the same number of transitions, which keeps them comparable.
  report.modelCriteria = Criteria(model.logLikelihood, modelParameters, counts.transitions);
  report.freeLogLikelihood = FreeChainLogLikelihood(counts);
  report.freeParameters = FreeChainParameters(counts);
  report.freeCriteria = Criteria(report.freeLogLikelihood, report.freeParameters, counts.transitions);
  report.test = TestAgainstFreeChain(model.logLikelihood, modelParameters, report.freeLogLikelihood,
                                     report.freeParameters);
  return report;
}

}  // namespace pricemaps::analysis
