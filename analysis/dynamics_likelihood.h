#pragma once
// The log-likelihood of a series' transitions as a function of the model's parameters, fast
// enough to be evaluated thousands of times in a fit. It builds the very chain the model builds
// (BuildTargetDistribution, then BuildTransitionMatrix) to the last bit, with two savings that
// change no bit: the logarithms of the law's sample points depend on KK alone and are taken once,
// and the sums over a row's entries skip the entries outside the band, which are exact zeros.

#include <cstdint>
#include <vector>

#include "analysis/transition_counts.h"
#include "model/model_state.h"

namespace pricemaps::analysis {

// The parameters a fit moves: the law's mu and sigma, the band half-width s and the coefficients
// c(1..s), d(1..s) (index 0 unused, as in the model).
struct DynamicsParameters {
  double mu = 0;
  double sigma = 0;
  int s = 0;
  Table<double, 0, kMaxS> c;
  Table<double, 0, kMaxS> d;
};

// The parameters of a model.
DynamicsParameters ParametersOf(const ModelState& m);
// Copies them into a model (which then needs its law and chain built).
void SetParameters(ModelState& m, const DynamicsParameters& p);

// The chain in band form: entry (k, j) for |k - j| <= s, everything else 0.
class BandChain {
 public:
  BandChain() = default;
  explicit BandChain(int s) : s_(s), width_(2 * s + 1), entries_(static_cast<std::size_t>(NN) * (2 * s + 1), 0.0) {}
  int s() const { return s_; }
  double& at(int k, int j) { return entries_[static_cast<std::size_t>(k - 1) * width_ + (j - k + s_)]; }
  double operator()(int k, int j) const {
    if (j < k - s_ || j > k + s_) return 0.0;
    return entries_[static_cast<std::size_t>(k - 1) * width_ + (j - k + s_)];
  }

 private:
  int s_ = 0;
  int width_ = 1;
  std::vector<double> entries_;
};

// Which branch every up entry (k, k + i) took: 1 where the d fallback was used, 0 where c's share
// was, at index (k - 1) * s + (i - 1). Two points of parameters with equal patterns lie on one
// smooth piece of the likelihood.
using BranchPattern = std::vector<std::uint8_t>;

class DynamicsLikelihood {
 public:
  // For the counted transitions of a series on the cells of [0, KK] (KK > 0).
  DynamicsLikelihood(TransitionCounts counts, double KK);

  const TransitionCounts& counts() const { return counts_; }
  double KK() const { return KK_; }

  // The chain the model builds from p, or false when the model would refuse the law (no mass on
  // [0, KK], sigma = 0). p.s must lie in 1..50.
  bool BuildChain(const DynamicsParameters& p, BandChain& chain, BranchPattern* branches = nullptr) const;

  // The log-likelihood of the counted transitions under that chain, summed as
  // LikelihoodUnderModel sums it (so equal to it bit for bit); minus infinity when a step has
  // probability 0, NaN when the law is refused.
  double LogLikelihood(const DynamicsParameters& p, BranchPattern* branches = nullptr) const;
  double LogLikelihood(const BandChain& chain) const;

 private:
  TransitionCounts counts_;
  double KK_ = 0;
  double pi_ = 0;                 // the model's own value of pi, which the density uses
  std::vector<double> points_;    // the 20 sample points of each cell, in order
  std::vector<double> logPoints_; // their logarithms
};

}  // namespace pricemaps::analysis
