#include "analysis/chain_estimate.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace pricemaps::analysis {
namespace {

// The states that each state steps to: those of its positive counts, in the order of the states.
// Found once, in the order the matrix holds its columns; the walks below then follow the steps
// observed, which are few beside the 200 x 200 entries, rather than look at every entry again.
std::vector<std::vector<Eigen::Index>> Successors(const Eigen::MatrixXd& counts) {
  std::vector<std::vector<Eigen::Index>> successors(static_cast<std::size_t>(counts.rows()));
  for (Eigen::Index j = 0; j < counts.cols(); ++j) {
    for (Eigen::Index i = 0; i < counts.rows(); ++i) {
      if (counts(i, j) > 0) successors[static_cast<std::size_t>(i)].push_back(j);
    }
  }
  return successors;
}

// The states reachable from `from` along the positive counts, `from` itself included.
std::vector<char> Reachable(const std::vector<std::vector<Eigen::Index>>& successors, Eigen::Index from) {
  std::vector<char> reached(successors.size(), 0);
  std::vector<Eigen::Index> queue{from};
  reached[static_cast<std::size_t>(from)] = 1;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (const Eigen::Index j : successors[static_cast<std::size_t>(queue[next])]) {
      if (!reached[static_cast<std::size_t>(j)]) {
        reached[static_cast<std::size_t>(j)] = 1;
        queue.push_back(j);
      }
    }
  }
  return reached;
}

// Counts the visited states and their communicating classes into the estimate.
void CountClasses(ChainEstimate& estimate) {
  const Eigen::MatrixXd& counts = estimate.counts;
  const Eigen::Index n = counts.rows();
  std::vector<Eigen::Index> visited;
  for (Eigen::Index i = 0; i < n; ++i) {
    if (counts.row(i).sum() > 0 || counts.col(i).sum() > 0) visited.push_back(i);
  }
  const std::vector<std::vector<Eigen::Index>> successors = Successors(counts);
  std::vector<std::vector<char>> reach;
  reach.reserve(visited.size());
  for (const Eigen::Index i : visited) reach.push_back(Reachable(successors, i));
  std::vector<char> placed(visited.size(), 0);
  for (std::size_t a = 0; a < visited.size(); ++a) {
    if (placed[a]) continue;
    ++estimate.communicatingClasses;
    for (std::size_t b = a; b < visited.size(); ++b) {
      if (reach[a][static_cast<std::size_t>(visited[b])] && reach[b][static_cast<std::size_t>(visited[a])]) placed[b] = 1;
    }
  }
  estimate.visitedStates = static_cast<int>(visited.size());
}

}  // namespace

ChainEstimate EstimateChain(const std::vector<int>& series, int states) {
  if (states < 1) throw std::invalid_argument("a chain needs at least one state");
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (series[k] < 0 || series[k] >= states) {
      throw std::invalid_argument("entry " + std::to_string(k) + " of the series, " + std::to_string(series[k]) +
                                  ", is no state of 0 to " + std::to_string(states - 1));
    }
  }
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(states, states);
  for (std::size_t k = 1; k < series.size(); ++k) counts(series[k - 1], series[k]) += 1;
  return EstimateFromCounts(std::move(counts), series.empty() ? 0 : series.size() - 1);
}

ChainEstimate EstimateFromCounts(Eigen::MatrixXd counts, std::uint64_t transitions) {
  ChainEstimate estimate;
  estimate.counts = std::move(counts);
  estimate.transitions = transitions;
  const Eigen::Index states = estimate.counts.rows();
  estimate.probabilities = Eigen::MatrixXd::Zero(states, states);
  for (Eigen::Index i = 0; i < states; ++i) {
    const double left = estimate.counts.row(i).sum();
    if (left > 0) {
      estimate.probabilities.row(i) = estimate.counts.row(i) / left;
    } else {
      ++estimate.rowsNeverLeft;
    }
  }
  CountClasses(estimate);
  return estimate;
}

}  // namespace pricemaps::analysis
