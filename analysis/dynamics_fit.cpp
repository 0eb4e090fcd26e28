/*
 * Finds the parameters of largest log-likelihood for a series' transition counts, and says how far
 * each can be relied on. FitDynamics checks its input and runs FitAt for each candidate s; there
 * LayoutFor sets a search box and Search climbs from several starts and then polishes the best
 * point, with one Objective recording what its searches see. The candidate of least BIC goes
 * through Described, and unless cancelled through DescribeParameters, which fills the table, the
 * notes and the standard errors. Points of the box (log sigma, shares of c) and natural parameters
 * (sigma, c itself) are different coordinates, joined by the conversions of Layout, Natural and
 * FromNatural.
 */
#include "analysis/dynamics_fit.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <nlopt.hpp>
#include <stdexcept>

#include "model/decimal_text.h"
#include "model/random_source.h"

namespace pricemaps::analysis {
namespace {

// The edges of the admissible coefficients that the search box keeps inside the input rules.
constexpr double kSumLimit = 1 - 1e-9;  // c(1) + ... + c(s) at most this, below 1
constexpr double kDLow = 1e-9;
constexpr double kDHigh = 1 - 1e-9;
// A round of the polish that gains less log-likelihood than this ends the search: a difference
// that no test or interval can tell (the likelihood-ratio statistic moves by twice as much).
constexpr double kRoundGain = 1e-3;
// A point of the search box this close to an edge (relative to the box) lies on the edge.
constexpr double kOnEdge = 1e-6;
// The value a d that the series does not determine keeps: the model's start value.
constexpr double kUndeterminedD = 0.91;

std::string Text(double v) { return ShortestNumberText(v); }

// Where the search runs: the point x of the box and the model's parameters it stands for.
struct Layout {
  DynamicsShape shape = DynamicsShape::Constant;
  int s = 1;
  double muLow = 0, muHigh = 0, logSigmaLow = 0, logSigmaHigh = 0;

  // The constant shape searches mu, log sigma, the sum of the c and one d; the other shape has s
  // of each, so 8 variables at s = 3.
  int size() const { return shape == DynamicsShape::Constant ? 4 : 2 + 2 * s; }
  int coefficients() const { return shape == DynamicsShape::Constant ? 1 : s; }

  // The order of the variables here is shared by Upper, the two conversions and the loops over j
  // below: mu, log sigma, those for c, those for d.
  std::vector<double> Lower() const {
    std::vector<double> lb(size());
    lb[0] = muLow;
    lb[1] = logSigmaLow;
    for (int i = 0; i < coefficients(); ++i) {
      lb[2 + i] = 0;
      lb[2 + coefficients() + i] = kDLow;
    }
    return lb;
  }
  std::vector<double> Upper() const {
    std::vector<double> ub(size());
    ub[0] = muHigh;
    ub[1] = logSigmaHigh;
    for (int i = 0; i < coefficients(); ++i) {
      // For the constant shape this variable is the whole sum of the c; otherwise it is a share of
      // what the earlier c left, which may be all of it.
      ub[2 + i] = shape == DynamicsShape::Constant ? kSumLimit : 1.0;
      ub[2 + coefficients() + i] = kDHigh;
    }
    return ub;
  }

  // Any point of the box gives c that are at least 0 and sum to no more than kSumLimit, so the
  // search needs no constraint beyond its bounds.
  DynamicsParameters ToParameters(const double* x) const {
    DynamicsParameters p;
    p.mu = x[0];
    p.sigma = std::exp(x[1]);
    p.s = s;
    if (shape == DynamicsShape::Constant) {
      for (int i = 1; i <= s; ++i) {
        // The sum is split evenly: x[2] = 0.6 with s = 3 gives 0.2 for each c.
        p.c(i) = x[2] / s;
        p.d(i) = x[3];
      }
    } else {
      double rest = kSumLimit;
      for (int i = 1; i <= s; ++i) {
        // Each c takes its share of the rest: shares 0.5 and 0.5 give about 0.5 and then 0.25,
        // with 0.25 left over.
        p.c(i) = x[1 + i] * rest;
        rest = rest - p.c(i);
        p.d(i) = x[1 + s + i];
      }
    }
    return p;
  }

  // The inverse of ToParameters for parameters inside the box; others are moved to its edge. The
  // constant shape reads just c(1) and d(1), taking them to stand for all s.
  std::vector<double> FromParameters(const DynamicsParameters& p) const {
    std::vector<double> x(size());
    const std::vector<double> lb = Lower();
    const std::vector<double> ub = Upper();
    x[0] = p.mu;
    x[1] = std::log(p.sigma);
    if (shape == DynamicsShape::Constant) {
      x[2] = p.c(1) * s;
      x[3] = p.d(1);
    } else {
      double rest = kSumLimit;
      for (int i = 1; i <= s; ++i) {
        // Once the earlier c have used up the sum there is nothing to divide by, and the share is
        // set to 0.
        x[1 + i] = rest > 0 ? p.c(i) / rest : 0.0;
        rest = rest - p.c(i);
        x[1 + s + i] = p.d(i);
      }
    }
    // The searches need a start within their bounds, and rounding or a start of the caller's may
    // lie outside.
    for (int j = 0; j < size(); ++j) x[j] = std::clamp(x[j], lb[j], ub[j]);
    return x;
  }
};

// The natural parameters (mu, sigma, c..., d...) and the model's, both ways.
std::vector<double> Natural(const Layout& layout, const DynamicsParameters& p) {
  // For the constant shape c(1) and d(1) stand for all. Unlike x[2] of the box, the c here is a
  // single coefficient, not the sum.
  std::vector<double> theta = {p.mu, p.sigma};
  const int n = layout.coefficients();
  for (int i = 1; i <= n; ++i) theta.push_back(p.c(i));
  for (int i = 1; i <= n; ++i) theta.push_back(p.d(i));
  return theta;
}

DynamicsParameters FromNatural(const Layout& layout, const std::vector<double>& theta) {
  DynamicsParameters p;
  p.mu = theta[0];
  p.sigma = theta[1];
  p.s = layout.s;
  const int n = layout.coefficients();
  for (int i = 1; i <= layout.s; ++i) {
    // The constant shape reads the same c and d for each i.
    const int at = layout.shape == DynamicsShape::Constant ? 0 : i - 1;
    p.c(i) = theta[2 + at];
    p.d(i) = theta[2 + n + at];
  }
  return p;
}

// Whether natural parameters obey the input rules (and the box's edges for c and d).
bool Admissible(const Layout& layout, const std::vector<double>& theta) {
  // Written as a negated comparison so that a NaN is refused as well.
  if (!(theta[1] > 0)) return false;
  const int n = layout.coefficients();
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    if (!(theta[2 + i] >= 0)) return false;
    // The one c of the constant shape counts s times: with s = 3, 0.3 sums to 0.9 and is
    // admissible, 0.4 sums to 1.2 and is not.
    sum += layout.shape == DynamicsShape::Constant ? theta[2 + i] * layout.s : theta[2 + i];
    if (!(theta[2 + n + i] >= kDLow && theta[2 + n + i] <= kDHigh)) return false;
  }
  return sum <= kSumLimit;
}

// The log-likelihood of a point of the box, with the count of evaluations and the best point seen.
struct Objective {
  const DynamicsLikelihood* likelihood = nullptr;
  const Layout* layout = nullptr;
  // FitAt is given either this flag, set from outside by the parallel run, or the check below; the
  // other is null.
  const std::atomic<bool>* stop = nullptr;
  const std::function<bool()>* cancelled = nullptr;  // asked every 64 evaluations
  // Points at the optimizer of the search under way, set and cleared by LocalSearch, so that an
  // evaluation can stop it.
  nlopt::opt* running = nullptr;
  int evaluations = 0;
  double floor = -1e300;  // what a point of probability 0 or a refused law counts as
  // LocalSearch resets the best value and point for each search, while evaluations keeps adding up
  // over all of them.
  double bestValue = -std::numeric_limits<double>::infinity();
  std::vector<double> bestPoint;

  double operator()(const double* x, int n) {
    // The count is tested before it grows, so the very first evaluation asks too; the order of the
    // conditions keeps the check from being called in between.
    const bool stopping = (stop && stop->load(std::memory_order_relaxed)) ||
                          (cancelled && *cancelled && evaluations % 64 == 0 && (*cancelled)());
    // This only sets a flag in the optimizer: the evaluation still finishes, and optimize then
    // throws forced_stop.
    if (stopping && running) running->force_stop();
    ++evaluations;
    const double value = likelihood->LogLikelihood(layout->ToParameters(x));
    // The simplex methods rank points by value, which a NaN or an infinity would upset, so such a
    // point gets the finite floor.
    const double counted = std::isfinite(value) ? value : floor;
    if (counted > bestValue) {
      bestValue = counted;
      bestPoint.assign(x, x + n);
    }
    return counted;
  }
};

// The plain function NLopt calls; data is the Objective handed to set_max_objective. Both
// algorithms used do without derivatives, so the gradient is left alone.
double NloptObjective(unsigned n, const double* x, double* /*gradient*/, void* data) {
  return (*static_cast<Objective*>(data))(x, static_cast<int>(n));
}

struct LocalResult {
  std::vector<double> point;
  double value = 0;
  bool byTolerance = false;  // ended by the tolerances, not by the count of evaluations
  bool stopped = false;
};

// Runs one bounded search and returns the best point the Objective saw, not the one NLopt hands
// back, so a search ended by an exception still yields its best.
LocalResult LocalSearch(nlopt::algorithm algorithm, Objective& objective, const std::vector<double>& from,
                        const std::vector<double>& step) {
  const Layout& layout = *objective.layout;
  const int n = layout.size();
  nlopt::opt opt(algorithm, static_cast<unsigned>(n));
  opt.set_lower_bounds(layout.Lower());
  opt.set_upper_bounds(layout.Upper());
  opt.set_max_objective(NloptObjective, &objective);
  opt.set_ftol_rel(1e-12);
  opt.set_xtol_rel(1e-9);
  // The limit grows with the variables: 700 evaluations for the 4 of the constant shape, 1500 for
  // 12.
  opt.set_maxeval(300 + 100 * n);
  opt.set_initial_step(step);
  objective.running = &opt;
  objective.bestValue = -std::numeric_limits<double>::infinity();
  objective.bestPoint.clear();
  // A point a search returned may lie a rounding outside the box (its variables are rescaled),
  // which the next search would refuse.
  const std::vector<double> lb = layout.Lower();
  const std::vector<double> ub = layout.Upper();
  std::vector<double> x = from;
  for (int j = 0; j < n; ++j) x[j] = std::clamp(x[j], lb[j], ub[j]);
  double value = 0;
  LocalResult result;
  try {
    const nlopt::result ended = opt.optimize(x, value);
    result.byTolerance = ended != nlopt::MAXEVAL_REACHED && ended != nlopt::MAXTIME_REACHED;
  } catch (const nlopt::forced_stop&) {
    result.stopped = true;
  } catch (const nlopt::roundoff_limited&) {
    // The search can tell no better point apart from rounding: it has gone as far as it can.
    result.byTolerance = true;
  }
  // The optimizer is destroyed on return, and the Objective outlives it.
  objective.running = nullptr;
  // If nothing was evaluated, the start is returned with a value of minus infinity.
  if (objective.bestPoint.empty()) objective.bestPoint = x;
  for (int j = 0; j < n; ++j) objective.bestPoint[j] = std::clamp(objective.bestPoint[j], lb[j], ub[j]);
  result.point = objective.bestPoint;
  result.value = objective.bestValue;
  return result;
}

// A first guess at c from the series' jumps: the share of steps that jump up by i, over the mass
// a row has left after its down moves.
std::vector<double> CoefficientsFromJumps(const TransitionCounts& counts, int s) {
  // Indexed by the jump, so up[0] stays unused. With 100 transitions, 30 up by one cell and 40
  // down, up[1] is 0.3, the mass left is 0.6 and the guess is 0.5.
  std::vector<double> up(s + 1, 0.0);
  double down = 0;
  const double n = static_cast<double>(std::max<std::uint64_t>(counts.transitions, 1));
  for (const TransitionCount& pair : counts.pairs) {
    const int jump = pair.to - pair.from;
    if (jump > 0 && jump <= s) up[jump] += static_cast<double>(pair.count) / n;
    if (jump < 0) down += static_cast<double>(pair.count) / n;
  }
  // The least value of 0.05 keeps a series that almost only falls from blowing up the quotients.
  const double free = std::max(0.05, 1 - down);
  double sum = 0;
  for (int i = 1; i <= s; ++i) {
    // A jump never seen still gets a small c: Search scatters its starts by multiplying, which
    // would leave a 0 at 0.
    up[i] = std::max(up[i] / free, 1e-4 / s);
    sum += up[i];
  }
  // Leaves room below the limit of the sum: guesses summing to 1.2 are scaled by 0.75 to 0.9.
  if (sum > 0.9) {
    for (int i = 1; i <= s; ++i) up[i] *= 0.9 / sum;
  }
  return up;
}

DynamicsParameters FirstStart(const DynamicsLikelihood& likelihood, const DynamicsFitOptions& options, int s) {
  DynamicsParameters p = options.start;
  p.s = s;
  // The caller's c and d are used only when they were given for this very s; mu and sigma are
  // taken from the caller either way.
  if (options.startCoefficients && options.start.s == s) return p;
  const std::vector<double> c = CoefficientsFromJumps(likelihood.counts(), s);
  double mean = 0;
  for (int i = 1; i <= s; ++i) mean += c[i] / s;
  for (int i = 1; i <= s; ++i) {
    // The constant shape takes the mean, which keeps the sum of the guesses.
    p.c(i) = options.shape == DynamicsShape::Constant ? mean : c[i];
    p.d(i) = 0.5;
  }
  return p;
}

// The point stays empty until one search has ended unstopped; FitDynamics relies on this to tell a
// candidate that has nothing to offer.
struct RawFit {
  std::vector<double> point;
  double value = -std::numeric_limits<double>::infinity();
  bool converged = false;
  bool cancelled = false;
  int evaluations = 0;
};

// Runs a Nelder-Mead search from each start, keeps the best end, then repeats rounds of Sbplx and
// Nelder-Mead from there until a round gains too little.
RawFit Search(const DynamicsLikelihood& likelihood, const Layout& layout, const DynamicsFitOptions& options,
              const std::atomic<bool>* stop, const std::function<bool()>* cancelled) {
  const int n = layout.size();
  const DynamicsParameters first = FirstStart(likelihood, options, layout.s);
  Objective objective;
  objective.likelihood = &likelihood;
  objective.layout = &layout;
  objective.stop = stop;
  objective.cancelled = cancelled;
  const double firstValue = likelihood.LogLikelihood(first);
  // Ties the floor to the scale of the series: a first value of -2000 gives about -2.0e9, far
  // below it yet nowhere near -1e300, which stays if the first value is not finite.
  if (std::isfinite(firstValue)) objective.floor = firstValue - 1e6 * (1 + std::fabs(firstValue));

  const std::vector<double> lb = layout.Lower();
  const std::vector<double> ub = layout.Upper();
  std::vector<double> step(n);
  // First steps: a fifth of sigma for mu, a factor of about 1.22 for sigma, a tenth of the box for
  // each c and d variable.
  step[0] = 0.2 * options.start.sigma;
  step[1] = 0.2;
  for (int j = 2; j < n; ++j) step[j] = 0.1 * (ub[j] - lb[j]);

  // The starts: the first guess, then points scattered about it by a fixed sequence, so that a
  // fit is the same on every run. Six for either shape: with three, the free shape's search fell
  // short of the truth's likelihood in 3 of 20 replicates of a steep law (the study in
  // bench/studies), with six in 1 of 100, and ten did no better.
  const int starts = options.starts > 0 ? options.starts : 6;
  std::vector<std::vector<double>> points = {layout.FromParameters(first)};
  RandomSource scatter(0x5eed5eedu);
  for (int k = 1; k < starts; ++k) {
    std::vector<double> x = points[0];
    // For draws between 0 and 1, mu moves by up to half a sigma, sigma by a factor of 0.61 to 1.65
    // and each c variable by 0.37 to 2.72; each d is drawn anew from 0.1 to 0.9.
    x[0] += options.start.sigma * (scatter.Next() - 0.5);
    x[1] += scatter.Next() - 0.5;
    for (int j = 2; j < 2 + layout.coefficients(); ++j) x[j] *= std::exp(2 * (scatter.Next() - 0.5));
    for (int j = 2 + layout.coefficients(); j < n; ++j) x[j] = 0.1 + 0.8 * scatter.Next();
    for (int j = 0; j < n; ++j) x[j] = std::clamp(x[j], lb[j], ub[j]);
    points.push_back(std::move(x));
  }

  RawFit fit;
  for (const std::vector<double>& from : points) {
    const LocalResult local = LocalSearch(nlopt::LN_NELDERMEAD, objective, from, step);
    // What the stopped search had found is dropped; the best of the completed starts stays in fit.
    if (local.stopped) {
      fit.cancelled = true;
      break;
    }
    // On a tie the earlier start is kept.
    if (local.value > fit.value) {
      fit.value = local.value;
      fit.point = local.point;
      fit.converged = local.byTolerance;
    }
  }
  // The free shape's many coefficients take more rounds to settle.
  const int rounds = layout.shape == DynamicsShape::Constant ? 4 : 12;
  for (int round = 0; round < rounds && !fit.cancelled && !fit.point.empty(); ++round) {
    std::vector<double> polishStep(n);
    // A hundredth of the first steps, but no less than a millionth of the box; for mu that lower
    // limit takes over when the start's sigma is below 0.005.
    for (int j = 0; j < n; ++j) polishStep[j] = std::max(0.01 * step[j], 1e-6 * (ub[j] - lb[j]));
    const LocalResult simplex = LocalSearch(nlopt::LN_SBPLX, objective, fit.point, polishStep);
    if (simplex.stopped) {
      fit.cancelled = true;
      break;
    }
    const LocalResult again = LocalSearch(nlopt::LN_NELDERMEAD, objective, simplex.point, polishStep);
    if (again.stopped) {
      fit.cancelled = true;
      break;
    }
    const LocalResult& better = again.value >= simplex.value ? again : simplex;
    // Compared before fit.value is replaced. A gain of 0.0004 is still taken over below, but ends
    // the rounds as converged; if the last allowed round still improves by more than kRoundGain,
    // the fit counts as not converged.
    const bool improved = better.value > fit.value + kRoundGain;
    if (better.value > fit.value) {
      fit.value = better.value;
      fit.point = better.point;
    }
    // Searched afresh from the best point, the polish found nothing worth having: converged,
    // whether its searches ended by their tolerances or by their count of evaluations.
    fit.converged = !improved;
    if (!improved) break;
  }
  fit.evaluations = objective.evaluations;
  return fit;
}

// The box is centred on the caller's start, whose sigma must be above 0 for the logarithms;
// FitDynamics has checked that. A start sigma of 0.2 searches mu within 5 either way and sigma
// from 0.01 to 4.
Layout LayoutFor(const DynamicsFitOptions& options, int s) {
  Layout layout;
  layout.shape = options.shape;
  layout.s = s;
  const double width = std::max(5.0, 10 * options.start.sigma);
  layout.muLow = options.start.mu - width;
  layout.muHigh = options.start.mu + width;
  layout.logSigmaLow = std::log(options.start.sigma) - std::log(20.0);
  layout.logSigmaHigh = std::log(options.start.sigma) + std::log(20.0);
  return layout;
}

DynamicsFit Described(const DynamicsLikelihood& likelihood, const DynamicsFitOptions& options, const Layout& layout,
                      const RawFit& raw) {
  DynamicsFit fit;
  fit.shape = options.shape;
  fit.status = raw.cancelled ? DynamicsFit::Status::Cancelled
                             : (raw.converged ? DynamicsFit::Status::Converged : DynamicsFit::Status::NotConverged);
  // Reads the coordinates of the point, so raw.point must not be empty; FitDynamics returns before
  // this if it is.
  fit.parameters = layout.ToParameters(raw.point.data());
  fit.logLikelihood = raw.value;
  fit.parameterCount = ModelParameters(options.shape, layout.s);
  fit.criteria = Criteria(fit.logLikelihood, fit.parameterCount, likelihood.counts().transitions);
  fit.evaluations = raw.evaluations;
  return fit;
}

// Hands the layout back as well, because the coordinates of the point mean nothing without it.
RawFit FitAt(const DynamicsLikelihood& likelihood, const DynamicsFitOptions& options, int s,
             const std::atomic<bool>* stop, const std::function<bool()>* cancelled, Layout& layout) {
  layout = LayoutFor(options, s);
  return Search(likelihood, layout, options, stop, cancelled);
}

// What the optimum says about each parameter: determined or not, on an edge or not, its standard
// error where the likelihood is smooth about an interior optimum.
void DescribeParameters(const DynamicsLikelihood& likelihood, const Layout& layout, const RawFit& raw,
                        bool standardErrors, DynamicsFit& fit) {
  // From here on j numbers the same parameter in names, theta, raw.point and the bounds: mu,
  // sigma, the c, then the d.
  const std::vector<std::string> names = ParameterNames(layout.shape, layout.s);
  const int p = static_cast<int>(names.size());
  const int n = layout.coefficients();
  std::vector<double> theta = Natural(layout, fit.parameters);
  const double best = fit.logLikelihood;
  auto at = [&](const std::vector<double>& point) {
    ++fit.evaluations;
    return likelihood.LogLikelihood(FromNatural(layout, point));
  };

  // Edges of the search box.
  const std::vector<double> lb = layout.Lower();
  const std::vector<double> ub = layout.Upper();
  std::vector<bool> edge(p, false);
  for (int j = 0; j < p; ++j) {
    const double margin = kOnEdge * (ub[j] - lb[j]);
    // Tested in the coordinates of the search, where the bounds apply: log sigma and the shares of
    // c, not the natural values in theta.
    edge[j] = raw.point[j] <= lb[j] + margin || raw.point[j] >= ub[j] - margin;
  }

  // Profiles of the coefficients over their admissible ranges.
  std::vector<bool> determined(p, true);
  // Moves one coefficient at a time with the others held; mu and sigma are taken as determined
  // without a test.
  for (int j = 2; j < p; ++j) {
    double low = kDLow, high = kDHigh;
    if (j < 2 + n) {
      double others = 0;
      for (int i = 0; i < n; ++i) {
        if (2 + i != j) others += theta[2 + i];
      }
      low = 0;
      // The range of a c ends where the sum reaches its limit: s equal ones together, or this one
      // on top of the others.
      high = layout.shape == DynamicsShape::Constant ? kSumLimit / layout.s : kSumLimit - others;
    }
    double change = 0;
    for (int k = 0; k <= 4 && change < kFlatProfile; ++k) {
      std::vector<double> moved = theta;
      // Tries 2%, 26%, 50%, 74% and 98% of the range, and stops at the first that changes the
      // log-likelihood enough.
      moved[j] = low + (high - low) * (0.02 + 0.24 * k);
      if (!Admissible(layout, moved)) continue;
      const double value = at(moved);
      // A value the series rules out altogether is as clear a sign as a large change, so the
      // parameter counts as determined.
      change = std::isfinite(value) ? std::max(change, std::fabs(value - best)) : kFlatProfile;
    }
    determined[j] = change >= kFlatProfile;
  }
  // A d the series does not determine keeps the model's start value, which changes nothing.
  for (int j = 2 + n; j < p; ++j) {
    if (determined[j]) continue;
    std::vector<double> kept = theta;
    kept[j] = kUndeterminedD;
    // Replaced only if the log-likelihood stays exactly equal, so that fit.logLikelihood remains
    // that of the reported parameters; otherwise the d found by the search stays.
    if (at(kept) == best) theta = kept;
  }
  fit.parameters = FromNatural(layout, theta);

  fit.table.clear();
  for (int j = 0; j < p; ++j) {
    FittedParameter row;
    row.name = names[j];
    row.value = theta[j];
    row.determined = determined[j];
    // An undetermined parameter may have stopped on an edge by chance, so it does not count and
    // does not block the standard errors.
    row.onBound = determined[j] && edge[j];
    fit.table.push_back(row);
    if (row.onBound) fit.onBound = true;
  }

  // Notes on edges and on what the series leaves open.
  for (int j = 0; j < p; ++j) {
    const FittedParameter& row = fit.table[j];
    if (!row.determined) {
      fit.notes.push_back(row.name + " is not determined by the series: its log-likelihood changes by less than " +
                          Text(kFlatProfile) + " over its whole range (no up entry uses it); the model keeps " +
                          row.name + " = " + Text(row.value));
      continue;
    }
    if (!row.onBound) continue;
    // For a c the upper edge means the sum is used up, even when that c is small: shares of 0.7
    // and 1 give about 0.7 and 0.3.
    const bool atLow = raw.point[j] <= lb[j] + kOnEdge * (ub[j] - lb[j]);
    std::string where;
    if (j == 0) {
      where = "mu lies on the edge of the range searched, " + Text(atLow ? layout.muLow : layout.muHigh);
    } else if (j == 1) {
      where = "sigma lies on the edge of the range searched, " + Text(std::exp(atLow ? layout.logSigmaLow : layout.logSigmaHigh));
    } else if (j < 2 + n) {
      where = atLow ? row.name + " lies on its bound 0"
                    : "the sum c(1) + ... + c(s) lies on its bound: 1 - 1e-9, just below 1";
    } else {
      where = row.name + " lies on its bound " + (atLow ? std::string("0 (1e-9)") : std::string("1 (1 - 1e-9)"));
    }
    fit.notes.push_back("the optimum is on a bound: " + where);
  }
  const double median = std::exp(fit.parameters.mu);
  // The negated comparison also catches a median that is NaN.
  if (!(median <= likelihood.KK())) {
    fit.medianOutsideRange = true;
    fit.notes.push_back("the fitted law's median exp(mu) = " + Text(median) + " lies outside [0, KK] = [0, " +
                        Text(likelihood.KK()) +
                        "]: the series trends rather than returns to one law, so passages of this model "
                        "are not to be trusted; test whether the series is homogeneous in time (fit its halves apart)");
  }

  // Each early return from here on leaves the table without standard errors and gives the reason
  // in standardErrorNote.
  if (!standardErrors) {
    fit.standardErrorNote = "standard errors were not asked for";
    return;
  }
  if (fit.status != DynamicsFit::Status::Converged) {
    fit.standardErrorNote = "no standard errors: the fit did not converge";
    return;
  }
  if (fit.onBound) {
    fit.standardErrorNote = "no standard errors: the optimum lies on a bound, where the observed information does "
                            "not apply; use --bootstrap B for intervals";
    return;
  }

  // The observed information by central differences over the determined parameters.
  std::vector<int> free;
  for (int j = 0; j < p; ++j) {
    // An undetermined parameter has next to no curvature; its row of near zeros would make the
    // information matrix singular or close to it.
    if (determined[j]) free.push_back(j);
  }
  const int m = static_cast<int>(free.size());
  std::vector<double> h(p, 0.0);
  for (int j = 0; j < p; ++j) {
    // mu and sigma step by 1e-4 of sigma, a coefficient by 1e-4 of itself: 0.3 moves by 3e-5. The
    // least scale keeps the step of a coefficient at 0 from being 0.
    const double scale = j <= 1 ? fit.parameters.sigma : std::max(std::fabs(theta[j]), 1e-6);
    h[j] = 1e-4 * scale;
  }
  BranchPattern pattern;
  // Records which branches the likelihood takes at the optimum, for comparison with those at each
  // shifted point.
  likelihood.LogLikelihood(FromNatural(layout, theta), &pattern);
  bool smooth = true;
  bool inside = true;
  auto value = [&](std::vector<double> point) {
    if (!Admissible(layout, point)) {
      inside = false;
      return best;
    }
    BranchPattern here;
    ++fit.evaluations;
    const double v = likelihood.LogLikelihood(FromNatural(layout, point), &here);
    if (here != pattern) smooth = false;
    if (!std::isfinite(v)) inside = false;
    return v;
  };
  Eigen::MatrixXd information(m, m);
  // Stops at the first bad point and leaves the rest of the matrix unset, so inside and smooth
  // must be checked before it is read.
  for (int a = 0; a < m && smooth && inside; ++a) {
    const int ja = free[a];
    std::vector<double> plus = theta, minus = theta;
    plus[ja] += h[ja];
    minus[ja] -= h[ja];
    // Minus the second difference: for a single parameter, a log-likelihood 0.5 lower at h = 0.1
    // on either side gives 1/0.01 = 100, a standard error of 0.1.
    information(a, a) = -(value(plus) - 2 * best + value(minus)) / (h[ja] * h[ja]);
    for (int b = 0; b < a && smooth && inside; ++b) {
      const int jb = free[b];
      std::vector<double> pp = theta, pm = theta, mp = theta, mm = theta;
      pp[ja] += h[ja], pp[jb] += h[jb];
      pm[ja] += h[ja], pm[jb] -= h[jb];
      mp[ja] -= h[ja], mp[jb] += h[jb];
      mm[ja] -= h[ja], mm[jb] -= h[jb];
      // The mixed derivative from the four corners; it is computed for b < a and mirrored, as the
      // matrix is symmetric.
      const double cross = -(value(pp) - value(pm) - value(mp) + value(mm)) / (4 * h[ja] * h[jb]);
      information(a, b) = cross;
      information(b, a) = cross;
    }
  }
  if (!inside) {
    fit.standardErrorNote = "no standard errors: the difference steps leave the admissible coefficients; use "
                            "--bootstrap B for intervals";
    return;
  }
  if (!smooth) {
    fit.standardErrorNote = "no standard errors: an up entry switches between its c branch and its d fallback "
                            "within the difference step, so the likelihood is not smooth at the optimum; use "
                            "--bootstrap B for intervals";
    return;
  }
  // The factorization doubles as the test for a true maximum: it fails when the log-likelihood
  // does not curve down in all directions.
  const Eigen::LLT<Eigen::MatrixXd> cholesky(information);
  if (cholesky.info() != Eigen::Success) {
    fit.standardErrorNote = "no standard errors: the observed information is not positive definite at the "
                            "optimum; use --bootstrap B for intervals";
    return;
  }
  const Eigen::MatrixXd covariance = cholesky.solve(Eigen::MatrixXd::Identity(m, m));
  for (int a = 0; a < m; ++a) {
    const double variance = covariance(a, a);
    // Row a of the matrix belongs to table row free[a], as undetermined parameters were left out.
    if (variance > 0 && std::isfinite(variance)) fit.table[free[a]].standardError = std::sqrt(variance);
  }
}

}  // namespace

// The order must match Natural, because DescribeParameters pairs the two by index: for s = 2, mu,
// sigma, c1, c2, d1, d2. The constant shape ignores s.
std::vector<std::string> ParameterNames(DynamicsShape shape, int s) {
  std::vector<std::string> names = {"mu", "sigma"};
  if (shape == DynamicsShape::Constant) {
    names.push_back("c");
    names.push_back("d");
    return names;
  }
  // Built by appending, which GCC 12 does not take for an overlapping copy (-Wrestrict).
  for (const char letter : {'c', 'd'}) {
    for (int i = 1; i <= s; ++i) names.push_back(std::string(1, letter).append(std::to_string(i)));
  }
  return names;
}

// With options.s = 0 it fits each s from the widest jump to largestS and keeps the one of least
// BIC; otherwise just the s asked for. Input that cannot be fitted throws, while a cancelled run
// returns with status Cancelled.
DynamicsFit FitDynamics(const DynamicsLikelihood& likelihood, const DynamicsFitOptions& options,
                        const WorkControl& control) {
  const TransitionCounts& counts = likelihood.counts();
  if (counts.transitions < 1) throw std::invalid_argument("the series holds no transition to fit");
  if (!(options.start.sigma > 0) || !std::isfinite(options.start.mu))
    throw std::invalid_argument("the fit needs a start with sigma above 0");
  // A chain has no entry for a jump wider than s, so a smaller s would give the series probability
  // 0. A series that never moves still needs s = 1.
  const int smallest = std::max(1, counts.widestJump);
  if (options.s != 0 && (options.s < smallest || options.s > kMaxS)) {
    throw std::invalid_argument("s = " + std::to_string(options.s) + " must lie from the series' widest jump, " +
                                std::to_string(smallest) + ", to " + std::to_string(kMaxS));
  }
  const int largest = std::min(options.largestS, kMaxS);
  if (options.s == 0 && smallest > largest) {
    throw std::invalid_argument("the series jumps " + std::to_string(smallest) + " cells, more than s = " +
                                std::to_string(largest) + " can hold");
  }
  const int low = options.s != 0 ? options.s : smallest;
  const int high = options.s != 0 ? options.s : largest;
  // A widest jump of 3 and a largestS of 8 make 6 candidates, s = 3 to 8.
  const std::size_t candidates = static_cast<std::size_t>(high - low + 1);

  // One slot for each candidate, sized beforehand, so that workers write without a lock and the
  // choice below does not depend on who finished first.
  std::vector<RawFit> raws(candidates);
  std::vector<Layout> layouts(candidates);
  bool finished = true;
  if (candidates == 1) {
    // One s: on the calling thread, which asks the cancel check itself.
    if (control.progress) control.progress(0, 1);
    raws[0] = FitAt(likelihood, options, low, nullptr, &control.cancelled, layouts[0]);
    finished = !raws[0].cancelled;
    if (finished && control.progress) control.progress(1, 1);
  } else {
    finished = RunInParallel(
        candidates, options.threads,
        [&](std::size_t k, const std::atomic<bool>& stop) {
          raws[k] = FitAt(likelihood, options, low + static_cast<int>(k), &stop, nullptr, layouts[k]);
        },
        control);
  }

  std::size_t chosen = 0;
  std::vector<std::pair<int, double>> bicOfS;
  for (std::size_t k = 0; k < candidates; ++k) {
    // A candidate cancelled before its first search ended has no likelihood to compare, and is
    // missing from bicOfS too.
    if (raws[k].point.empty()) continue;
    const double bic = Criteria(raws[k].value, ModelParameters(options.shape, low + static_cast<int>(k)),
                                counts.transitions).bic;
    bicOfS.emplace_back(low + static_cast<int>(k), bic);
    // The first candidate with a point replaces an empty slot 0; after that only a strictly
    // smaller BIC wins, so a tie goes to the smaller s.
    if (raws[chosen].point.empty() ||
        bic < Criteria(raws[chosen].value, ModelParameters(options.shape, low + static_cast<int>(chosen)),
                       counts.transitions).bic) {
      chosen = k;
    }
  }
  if (raws[chosen].point.empty()) {
    DynamicsFit fit;
    fit.status = DynamicsFit::Status::Cancelled;
    return fit;
  }
  RawFit raw = raws[chosen];
  // Even if the chosen candidate ran to its end, others may not have, so the choice of s is not
  // final.
  if (!finished) raw.cancelled = true;
  int evaluations = 0;
  // Reports the work on all candidates, not just the chosen one; DescribeParameters adds its own
  // evaluations.
  for (const RawFit& r : raws) evaluations += r.evaluations;
  raw.evaluations = evaluations;
  DynamicsFit fit = Described(likelihood, options, layouts[chosen], raw);
  if (options.s == 0) {
    fit.bicOfS = bicOfS;
    fit.notes.push_back("s = " + std::to_string(fit.parameters.s) + " has the least BIC of s = " +
                        std::to_string(low) + " to " + std::to_string(high));
  }
  // A cancelled fit still carries the best parameters and log-likelihood so far, but its table
  // stays empty.
  if (fit.status == DynamicsFit::Status::Cancelled) return fit;
  DescribeParameters(likelihood, layouts[chosen], raw, options.standardErrors, fit);
  return fit;
}

}  // namespace pricemaps::analysis
