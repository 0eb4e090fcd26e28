#include "analysis/state_reduction.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "analysis/chain_arguments.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// The moves among the transient states, renumbered 0..m-1 in the order of the chain, kept in a
// band: row i holds the entries of columns i - width .. i + width. Elimination in this order
// fills nothing outside the band, because eliminating state k only joins states that both moved
// to or from k.
template <class Number>
class TransientBand {
 public:
  TransientBand(Eigen::Index states, Eigen::Index width)
      : states_(states), width_(width), entries_(static_cast<std::size_t>(states * (2 * width + 1)), 0) {}

  Number& operator()(Eigen::Index i, Eigen::Index j) {
    return entries_[static_cast<std::size_t>(i * (2 * width_ + 1) + (j - i + width_))];
  }
  // The number of states after i within its band: min(width, m - 1 - i).
  Eigen::Index Later(Eigen::Index i) const { return std::min(width_, states_ - 1 - i); }

 private:
  Eigen::Index states_;
  Eigen::Index width_;
  std::vector<Number> entries_;
};

// The transient states of a question and what the chain does from each: the first pass over P,
// shared by both precisions.
struct Transients {
  std::vector<Eigen::Index> state;  // the chain's state of each transient number
  Eigen::Index width = 0;           // the farthest move between two transient states, in their numbering
  // From each transient state: the chance to step into the absorbing states that pay (for a
  // chance to be absorbed there; else 0) and into all of them. The second is summed on from the
  // first, so it is never smaller, and nor is any number formed from it below: the chance to be
  // absorbed where it pays stays at most 1 to the last rounding.
  std::vector<long double> paid, leak;
  bool paidByStep = true;  // each step pays 1 (steps before absorption), else the chance above
};

Transients TransientsOf(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing, const std::vector<bool>* into) {
  const Eigen::Index n = P.rows();
  Transients t;
  std::vector<Eigen::Index> number(static_cast<std::size_t>(n), -1);
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!absorbing[static_cast<std::size_t>(i)]) {
      number[static_cast<std::size_t>(i)] = static_cast<Eigen::Index>(t.state.size());
      t.state.push_back(i);
    }
  }
  const auto m = static_cast<Eigen::Index>(t.state.size());
  t.paid.assign(static_cast<std::size_t>(m), 0);
  t.paidByStep = into == nullptr;
  // P is stored by columns and read so; each row's sums still run in the order of its columns.
  for (Eigen::Index j = 0; j < n; ++j) {
    const Eigen::Index b = number[static_cast<std::size_t>(j)];
    const bool pays = b < 0 && into != nullptr && (*into)[static_cast<std::size_t>(j)];
    for (Eigen::Index a = 0; a < m; ++a) {
      const double entry = P(t.state[static_cast<std::size_t>(a)], j);
      if (entry == 0) continue;
      if (pays) t.paid[static_cast<std::size_t>(a)] += entry;
      if (b >= 0 && a != b) t.width = std::max(t.width, a > b ? a - b : b - a);
    }
  }
  t.leak = t.paid;
  for (Eigen::Index j = 0; j < n; ++j) {
    if (number[static_cast<std::size_t>(j)] >= 0 || (into != nullptr && (*into)[static_cast<std::size_t>(j)])) continue;
    for (Eigen::Index a = 0; a < m; ++a) t.leak[static_cast<std::size_t>(a)] += P(t.state[static_cast<std::size_t>(a)], j);
  }
  return t;
}

// The threshold at which rounding to a double gives infinity: the largest double and half of its
// last unit.
const long double kOverflowThreshold = std::ldexp(2.0L - std::ldexp(1.0L, -53), 1023);

double RoundedToDouble(long double x) {
  if (x >= kOverflowThreshold) return std::numeric_limits<double>::infinity();
  return static_cast<double>(x);
}
double RoundedToDouble(double x) { return x; }

// x(i) = paid(i) + sum over transient j of P(i, j)·x(j) on the transient states, in `Number`.
template <class Number>
void Reduce(const Eigen::MatrixXd& P, const Transients& t, Eigen::VectorXd& x) {
  const auto m = static_cast<Eigen::Index>(t.state.size());
  TransientBand<Number> moves(m, t.width);
  for (Eigen::Index b = 0; b < m; ++b) {
    for (Eigen::Index a = std::max<Eigen::Index>(0, b - t.width); a <= b + moves.Later(b); ++a) {
      if (a != b) moves(a, b) = P(t.state[static_cast<std::size_t>(a)], t.state[static_cast<std::size_t>(b)]);
    }
  }
  std::vector<Number> leak(t.leak.begin(), t.leak.end());
  std::vector<Number> gathered = t.paidByStep ? std::vector<Number>(static_cast<std::size_t>(m), 1)
                                              : std::vector<Number>(t.paid.begin(), t.paid.end());

  // Elimination in order. When state k goes, a chain in state i that would have moved to k moves
  // on from k as k's row says, k's returns to itself left out: its chance P(i, k) is shared over
  // k's ways out in proportion, and k's reward and leak come along at the same rate. The slot of
  // a row's own state in its band gathers those returns and is never read.
  std::vector<Number> out(static_cast<std::size_t>(m), 0);  // the chance to leave k, at its elimination
  for (Eigen::Index k = 0; k < m; ++k) {
    const Eigen::Index later = moves.Later(k);
    const Number* pivotRow = &moves(k, k) + 1;
    Number leaving = leak[static_cast<std::size_t>(k)];
    for (Eigen::Index j = 0; j < later; ++j) leaving += pivotRow[j];
    out[static_cast<std::size_t>(k)] = leaving;
    for (Eigen::Index i = k + 1; i <= k + later; ++i) {
      const Number into = moves(i, k);
      if (into == 0) continue;
      const Number share = into / leaving;
      Number* row = &moves(i, k) + 1;
      for (Eigen::Index j = 0; j < later; ++j) row[j] += share * pivotRow[j];
      leak[static_cast<std::size_t>(i)] += share * leak[static_cast<std::size_t>(k)];
      gathered[static_cast<std::size_t>(i)] += share * gathered[static_cast<std::size_t>(k)];
    }
  }

  // Back in reverse order: the answer of k is what it gathers itself and by its moves to the
  // states eliminated after it, over its chance to leave (summed in the same order as that).
  std::vector<Number> answer(static_cast<std::size_t>(m), 0);
  for (Eigen::Index k = m - 1; k >= 0; --k) {
    const Eigen::Index later = moves.Later(k);
    const Number* pivotRow = &moves(k, k) + 1;
    Number total = gathered[static_cast<std::size_t>(k)];
    for (Eigen::Index j = 0; j < later; ++j) {
      // A move of chance 0 adds nothing, even to an answer that has become infinite.
      if (pivotRow[j] != 0) total += pivotRow[j] * answer[static_cast<std::size_t>(k + 1 + j)];
    }
    answer[static_cast<std::size_t>(k)] = total / out[static_cast<std::size_t>(k)];
    x(t.state[static_cast<std::size_t>(k)]) = RoundedToDouble(answer[static_cast<std::size_t>(k)]);
  }
}

// In double precision where that is exact enough, else in extended precision. Every number the
// reduction forms is a sum, product or quotient of numbers of one sign, so in double it keeps the
// answers to a few units in their last place as well, unless some result leaves the range of
// normal doubles: a product of tiny chances that underflows, or a sum that overflows. The
// processor flags every such result; the reduction is then made again in extended precision,
// whose exponent reaches far beyond. The caller's flags are kept as they were.
Eigen::VectorXd Solve(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing, const std::vector<bool>* into) {
  StopIfCancelled();
  const Transients t = TransientsOf(P, absorbing, into);
  Eigen::VectorXd x = Eigen::VectorXd::Zero(P.rows());
  if (t.state.empty()) return x;
  constexpr int kOutOfRange = FE_UNDERFLOW | FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
  std::fexcept_t callers;
  std::fegetexceptflag(&callers, kOutOfRange);
  std::feclearexcept(kOutOfRange);
  bool inRange = true;
  for (const long double chance : t.leak) {
    inRange = inRange && (chance == 0 || (chance >= DBL_MIN && chance <= DBL_MAX));
  }
  if (inRange) {
    Reduce<double>(P, t, x);
    inRange = std::fetestexcept(kOutOfRange) == 0;
  }
  if (!inRange) Reduce<long double>(P, t, x);
  std::fesetexceptflag(&callers, kOutOfRange);
  return x;
}

void RequireOneEntryAState(const Eigen::MatrixXd& P, const std::vector<bool>& states, const char* what) {
  RequireSquareChain(P);
  if (static_cast<Eigen::Index>(states.size()) != P.rows()) {
    throw std::invalid_argument(std::string(what) + " need one entry for each of the " + std::to_string(P.rows()) +
                                " states, not " + std::to_string(states.size()));
  }
}

}  // namespace

Eigen::VectorXd StepsBeforeAbsorption(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing) {
  RequireOneEntryAState(P, absorbing, "the absorbing states");
  return Solve(P, absorbing, nullptr);
}

Eigen::VectorXd ChanceAbsorbedInto(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing,
                                   const std::vector<bool>& into) {
  RequireOneEntryAState(P, absorbing, "the absorbing states");
  RequireOneEntryAState(P, into, "the states absorbing into");
  return Solve(P, absorbing, &into);
}

}  // namespace pricemaps::analysis
