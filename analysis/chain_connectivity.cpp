#include "analysis/chain_connectivity.h"

#include <array>
#include <numeric>
#include <vector>

namespace pricemaps::analysis {
namespace {

// The number of moves from state 1 to each state by the shortest way along positive entries
// (forward: P(i, j) > 0 moves i to j; backward: j to i); -1 for a state not reached.
std::array<int, NN + 1> Distances(const Grid<double, NN, NN>& P, bool forward) {
  std::array<int, NN + 1> distance;
  distance.fill(-1);
  std::vector<int> queue{1};
  distance[1] = 0;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int i = queue[next];
    for (int j = 1; j <= NN; ++j) {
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

ChainConnectivity ConnectivityOf(const Grid<double, NN, NN>& P) {
  const std::array<int, NN + 1> from = Distances(P, true);
  const std::array<int, NN + 1> to = Distances(P, false);
  ChainConnectivity result;
  result.irreducible = true;
  for (int i = 1; i <= NN; ++i) {
    if (from[static_cast<std::size_t>(i)] < 0 || to[static_cast<std::size_t>(i)] < 0) result.irreducible = false;
  }
  if (!result.irreducible) return result;
  // The period divides d(i) + 1 - d(j) for every move i -> j, and is the greatest such divisor.
  int period = 0;
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) {
      if (P(i, j) > 0) {
        period = std::gcd(period, from[static_cast<std::size_t>(i)] + 1 - from[static_cast<std::size_t>(j)]);
      }
    }
  }
  result.aperiodic = period == 1;
  return result;
}

}  // namespace pricemaps::analysis
