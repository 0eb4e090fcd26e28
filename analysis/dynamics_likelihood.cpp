/*
 * Turns mu, sigma, c and d into a banded Markov chain over price cells and scores a series'
 * transition counts against it. The constructor fixes the counts and the sample points with their
 * logs, so an evaluation recomputes just what depends on the parameters. BuildChain first forms
 * the cell probabilities, then fills the rows in ascending order, each up entry setting its
 * mirrored down entry by detailed balance. LogLikelihood then sums count times log probability
 * over the observed pairs.
 */
#include "analysis/dynamics_likelihood.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace pricemaps::analysis {
namespace {

// The same floor and the same staying-chance rule as the model's builders (model/target_distribution.cpp,
// model/transition_matrix.cpp): the chain must be the model's to the last bit.
constexpr double kProbabilityFloor = 1e-300;
// A NaN ratio fails the first test and an infinite one the second; the caller then leaves both
// entries of that pair at zero.
bool Usable(double q) { return q > 0 && std::isfinite(q); }
// Rounding can leave a remainder such as -1e-17, which becomes 0. A remainder of -1e-12 or below
// is returned as it is.
double StayingChance(double rest) { return rest < 0 && rest > -1e-12 ? 0.0 : rest; }

}  // namespace

DynamicsParameters ParametersOf(const ModelState& m) {
  DynamicsParameters p;
  p.mu = m.mu;
  p.sigma = m.sigma;
  p.s = m.s;
  p.c = m.c;
  p.d = m.d;
  return p;
}

void SetParameters(ModelState& m, const DynamicsParameters& p) {
  m.mu = p.mu;
  m.sigma = p.sigma;
  m.s = p.s;
  m.c = p.c;
  m.d = p.d;
}

DynamicsLikelihood::DynamicsLikelihood(TransitionCounts counts, double KK) : counts_(std::move(counts)), KK_(KK) {
  auto start = std::make_unique<ModelState>();
  SetStartValues(*start);
  pi_ = start->pi;
  // The points of CellProbability for the cells of BuildTargetDistribution, computed as they are.
  const double priceStep = KK / 200;
  points_.reserve(static_cast<std::size_t>(NN) * 20);
  for (int i = 1; i <= NN; ++i) {
    const double a = priceStep * (i - 1);
    const double b = priceStep * i;
    const double w = (b - a) / 20;
    // Midpoints of 20 equal slices: with KK = 200 the first cell is sampled at 0.025, 0.075, up to
    // 0.975.
    for (int j = 1; j <= 20; ++j) points_.push_back(a + w * ((j - 1) + 0.5));
  }
  logPoints_.reserve(points_.size());
  for (double x : points_) logPoints_.push_back(std::log(x));
}

bool DynamicsLikelihood::BuildChain(const DynamicsParameters& p, BandChain& chain, BranchPattern* branches) const {
  const double mu = p.mu;
  const double sigma = p.sigma;
  // Both early returns come before chain or branches is written, so a rejected point leaves them
  // as they were.
  if (!std::isfinite(mu) || !std::isfinite(sigma) || sigma == 0) return false;

  // The target law, as LognormalDensity and CellProbability compute it.
  double prob[NN + 1];
  double total = 0;
  const double r = std::sqrt(pi_ * 2);
  for (int i = 1; i <= NN; ++i) {
    double cell = 0;
    for (int j = 0; j < 20; ++j) {
      const std::size_t at = static_cast<std::size_t>(i - 1) * 20 + j;
      const double x = points_[at];
      double density = 0;
      if (x != 0) {
        const double g = logPoints_[at] - mu;
        const double e = -(g * g) / ((sigma * sigma) * 2);
        const double n = std::exp(e);
        density = n / ((x * sigma) * r);
      }
      // The slice width is left out of the sum because it is equal for all cells and cancels when
      // dividing by total.
      cell = cell + density;
    }
    prob[i] = cell;
    total = total + cell;
  }
  // The size of total is tested, not its sign: a negative sigma flips every cell and the total
  // alike, and the quotients stay positive.
  if (!std::isfinite(total) || !(std::fabs(total) >= DBL_MIN)) return false;
  bool floored = false;
  for (int i = 1; i <= NN; ++i) {
    prob[i] = prob[i] / total;
    if (prob[i] < kProbabilityFloor) {
      prob[i] = kProbabilityFloor;
      floored = true;
    }
  }
  if (floored) {
    double sum = 0;
    for (int i = 1; i <= NN; ++i) sum = sum + prob[i];
    for (int i = 1; i <= NN; ++i) prob[i] = prob[i] / sum;
  }

  // The n-band chain, as BuildTransitionMatrix builds it; entries outside the band are exact
  // zeros, so leaving them out of a sum that starts at 0 changes none of its bits.
  const int s = std::clamp(p.s, 1, kMaxS);
  if (chain.s() != s) chain = BandChain(s);
  BandChain& P = chain;
  if (branches) branches->assign(static_cast<std::size_t>(NN) * s, 0);
  // A chain reused at the same s still holds the previous point's entries, and the sums below read
  // the band before all of it is filled.
  for (int k = 1; k <= NN; ++k) {
    for (int j = std::max(1, k - s); j <= std::min(NN, k + s); ++j) P.at(k, j) = 0;
  }

  for (int i = 1; i <= s; ++i) {
    const double q = prob[1 + i] / prob[1];
    if (!Usable(q)) continue;
    if (p.c(i) / q < 1) {
      P.at(1, 1 + i) = p.c(i);
    } else {
      P.at(1, 1 + i) = p.d(i) * q;
      if (branches) (*branches)[static_cast<std::size_t>(i - 1)] = 1;
    }
  }
  {
    double rest = 0;
    for (int i = 1; i <= s; ++i) rest = rest + P.at(1, 1 + i);
    P.at(1, 1) = StayingChance(1 - rest);
  }
  for (int i = 1; i <= s; ++i) {
    const double q = prob[1 + i] / prob[1];
    if (Usable(q)) P.at(1 + i, 1) = P.at(1, 1 + i) / q;
  }

  double A = 0;
  // Rows must go upwards: A and B add down entries that earlier rows have written.
  for (int k = 2; k <= NN - 1; ++k) {
    const int reach = std::min(s, NN - k);
    if (reach >= 1) {
      A = 0;
      for (int j = std::max(1, k - s); j <= k - 1; ++j) A = A + P.at(k, j);
    }
    for (int i = 1; i <= reach; ++i) {
      double B = 0;
      for (int j = std::max(1, k + i - s); j <= k - 1; ++j) B = B + P.at(k + i, j);
      const double q = prob[k + i] / prob[k];
      if (!Usable(q)) continue;
      const double t = p.c(i) * (1 - A);
      // The down entry t / q must fit in what row k + i has left. With A = 0.2, c = 0.5, q = 0.5
      // and B = 0.3, t is 0.4 and t / q is 0.8, not below 0.7. With d = 0.9 the up entry becomes
      // 0.315 and its down entry 0.63, which fits.
      if (t / q < 1 - B) {
        P.at(k, k + i) = t;
      } else {
        P.at(k, k + i) = (p.d(i) * q) * (1 - B);
        if (branches) (*branches)[static_cast<std::size_t>(k - 1) * s + (i - 1)] = 1;
      }
    }
    double U = 0;
    for (int j = k + 1; j <= k + reach; ++j) U = U + P.at(k, j);
    P.at(k, k) = StayingChance((1 - A) - U);
    for (int i = 1; i <= reach; ++i) {
      const double q = prob[k + i] / prob[k];
      if (Usable(q)) P.at(k + i, k) = P.at(k, k + i) / q;
    }
  }
  {
    double rest = 0;
    for (int j = NN - s; j <= NN - 1; ++j) rest = rest + P.at(NN, j);
    P.at(NN, NN) = StayingChance(1 - rest);
  }

  // A row holding an entry that overflowed stays where it is, as in the model.
  for (int k = 1; k <= NN; ++k) {
    bool finite = true;
    for (int j = std::max(1, k - s); j <= std::min(NN, k + s) && finite; ++j) finite = std::isfinite(P.at(k, j));
    if (finite) continue;
    for (int j = std::max(1, k - s); j <= std::min(NN, k + s); ++j) P.at(k, j) = j == k ? 1.0 : 0.0;
  }
  return true;
}

double DynamicsLikelihood::LogLikelihood(const BandChain& chain) const {
  double total = 0;
  bool zero = false;
  for (const TransitionCount& pair : counts_.pairs) {
    const double p = chain(pair.from, pair.to);
    // Written as a negation so that NaN counts as impossible too, and no log of a negative number
    // enters the sum.
    if (!(p > 0)) {
      zero = true;
      continue;
    }
    total += static_cast<double>(pair.count) * std::log(p);
  }
  return zero ? -std::numeric_limits<double>::infinity() : total;
}

double DynamicsLikelihood::LogLikelihood(const DynamicsParameters& p, BranchPattern* branches) const {
  // One buffer per thread lets concurrent evaluations run without sharing a chain. NaN marks
  // parameters that give no chain, minus infinity a chain that rules out an observed move.
  thread_local BandChain chain;
  if (!BuildChain(p, chain, branches)) return std::numeric_limits<double>::quiet_NaN();
  return LogLikelihood(chain);
}

}  // namespace pricemaps::analysis
