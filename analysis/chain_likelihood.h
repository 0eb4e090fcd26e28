#pragma once
// How well a chain explains the transitions of a series: the log-likelihood of the counted
// transitions under the chain (conditional on the first cell, which a chain does not predict),
// the same for the free chain estimated from the series itself, the likelihood-ratio test of the
// one against the other, and the information criteria of both.

#include <Eigen/Core>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "analysis/transition_counts.h"
#include "model/model_state.h"

namespace pricemaps::analysis {

struct SeriesLikelihood {
  // The sum over the series' steps of ln P(from, to); minus infinity when some step has
  // probability 0 under the chain.
  double logLikelihood = 0;
  double meanLogLikelihood = 0;  // logLikelihood over transitions (0 for a series of one entry)
  std::uint64_t transitions = 0;
  // The steps the chain gives probability 0 (a jump wider than its band, or into a cell it never
  // enters from there), and the place of the entry that the first of them arrives at.
  std::uint64_t zeroProbabilityTransitions = 0;
  std::optional<std::size_t> firstZeroPlace;
};

// Under a chain given as a 200 x 200 matrix, state k at k - 1.
SeriesLikelihood LikelihoodUnderChain(const TransitionCounts& counts, const Eigen::MatrixXd& chain);
// Under the model's built chain (transMatrix).
SeriesLikelihood LikelihoodUnderModel(const TransitionCounts& counts, const ModelState& m);

// The free chain is the maximum-likelihood chain of the series (counts over row sums, as
// `estimate` gives it): its log-likelihood is the sum of n(k, j) ln(n(k, j) / n(k)).
double FreeChainLogLikelihood(const TransitionCounts& counts);
// Its free parameters: for every row the series leaves, the distinct successors observed less one
// (the row's probabilities sum to 1), summed over the rows.
int FreeChainParameters(const TransitionCounts& counts);

// The model's free parameters: mu and sigma, and one c and one d when every band shares them,
// else c(1..s) and d(1..s). KK and the cells are fixed before any fit, and s is a choice among
// models, not a parameter within one.
enum class DynamicsShape { Constant, Free };
int ModelParameters(DynamicsShape shape, int s);
// The shape a model's coefficients have: constant when c(1..s) are all equal and d(1..s) too.
DynamicsShape ShapeOf(const ModelState& m);

struct InformationCriteria {
  double aic = 0;  // 2 k - 2 ln L
  double bic = 0;  // k ln(n) - 2 ln L, n the transitions
};
InformationCriteria Criteria(double logLikelihood, int parameters, std::uint64_t transitions);

// The likelihood-ratio test of the model (a chain of `modelParameters` parameters) against the
// free chain: the statistic 2 (ln L_free - ln L_model), its degrees of freedom (the free chain's
// parameters less the model's) and the chi-square p-value, the chance of a statistic at least as
// large if the model were true. With no degree of freedom (the free chain has no more parameters
// than the model) the test does not apply and the p-value is empty.
struct LikelihoodRatioTest {
  double statistic = 0;
  int degreesOfFreedom = 0;
  std::optional<double> pValue;
};
LikelihoodRatioTest TestAgainstFreeChain(double modelLogLikelihood, int modelParameters,
                                         double freeLogLikelihood, int freeParameters);

// All of it for one series and one chain.
struct LikelihoodReport {
  SeriesLikelihood model;
  int modelParameters = 0;
  InformationCriteria modelCriteria;
  double freeLogLikelihood = 0;
  int freeParameters = 0;
  InformationCriteria freeCriteria;
  LikelihoodRatioTest test;
};
LikelihoodReport ReportLikelihood(const TransitionCounts& counts, const SeriesLikelihood& model,
                                  int modelParameters);

}  // namespace pricemaps::analysis
