#include "analysis/chain_connectivity.h"

#include <numeric>

#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// The number of moves from state 0 to each state by the shortest way along positive entries
// (forward: P(i, j) > 0 moves i to j; backward: j to i); -1 for a state not reached.
std::vector<int> Distances(const Eigen::MatrixXd& P, bool forward) {
  const int n = static_cast<int>(P.rows());
  std::vector<int> distance(static_cast<std::size_t>(n), -1);
  std::vector<int> queue{0};
  distance[0] = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int i = queue[next];
    for (int j = 0; j < n; ++j) {
      const double entry = forward ? P(i, j) : P(j, i);
      if (entry > 0 && distance[static_cast<std::size_t>(j)] < 0) {
        distance[static_cast<std::size_t>(j)] = distance[static_cast<std::size_t>(i)] + 1;
        queue.push_back(j);
      }
    }
  }
  return distance;
}

}  // namespace

ChainConnectivity ConnectivityOf(const Eigen::MatrixXd& P) {
  ChainConnectivity result;
  const int n = static_cast<int>(P.rows());
  if (n == 0 || P.cols() != n) return result;
  const std::vector<int> from = Distances(P, true);
  const std::vector<int> to = Distances(P, false);
  result.irreducible = true;
  for (int i = 0; i < n; ++i) {
    if (from[static_cast<std::size_t>(i)] < 0 || to[static_cast<std::size_t>(i)] < 0) result.irreducible = false;
  }
  if (!result.irreducible) return result;
  // The period divides d(i) + 1 - d(j) for every move i -> j, and is the greatest such divisor.
  int period = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (P(i, j) > 0) {
        period = std::gcd(period, from[static_cast<std::size_t>(i)] + 1 - from[static_cast<std::size_t>(j)]);
      }
    }
  }
  result.period = period;
  result.aperiodic = period == 1;
  return result;
}

ChainConnectivity ConnectivityOf(const Grid<double, NN, NN>& P) {
  Eigen::MatrixXd chain(NN, NN);
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) chain(i - 1, j - 1) = P(i, j);
  }
  return ConnectivityOf(chain);
}

std::vector<bool> StatesReaching(const Eigen::MatrixXd& P, const std::vector<bool>& goal) {
  const int n = static_cast<int>(P.rows());
  std::vector<bool> reaches(static_cast<std::size_t>(n), false);
  std::vector<int> queue;
  for (int j = 0; j < n && static_cast<std::size_t>(j) < goal.size(); ++j) {
    if (goal[static_cast<std::size_t>(j)]) {
      reaches[static_cast<std::size_t>(j)] = true;
      queue.push_back(j);
    }
  }
  // Backwards along the moves: i reaches the goal when it moves to a state that does.
  for (std::size_t next = 0; next < queue.size(); ++next) {
    StopIfCancelled();
    const int j = queue[next];
    for (int i = 0; i < n; ++i) {
      if (!reaches[static_cast<std::size_t>(i)] && P(i, j) > 0) {
        reaches[static_cast<std::size_t>(i)] = true;
        queue.push_back(i);
      }
    }
  }
  return reaches;
}

}  // namespace pricemaps::analysis
