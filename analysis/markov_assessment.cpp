/*
 * Tests a state series for first-order memory and for transitions that stay the same over time.
 * Both tests pack what they count into integer keys of table, row and column; one routine sorts
 * the keys, rebuilds each table and sums the pooled chi-square statistics, which become a p-value.
 * With simulations asked for, the chain estimated from the series is replayed on worker threads,
 * and each replicate passes through the same statistics as the observed series. The workers share
 * only read-only inputs and atomic counters, and the counters become Monte Carlo p-values after
 * every worker has joined.
 */
#include "analysis/markov_assessment.h"

#include <algorithm>
#include <atomic>
#include <boost/math/distributions/chi_squared.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "model/random_streams.h"

namespace pricemaps::analysis {
namespace {

// Lets the gap marker through along with the real states. The key packing and the count matrix use
// entries as digits and indices without checking them again, so this has to run before either.
void RequireStates(const std::vector<int>& series, int states) {
  for (std::size_t t = 0; t < series.size(); ++t) {
    if (series[t] < kSeriesGap || series[t] >= states) {
      throw std::invalid_argument("the entry " + std::to_string(series[t]) + " at " + std::to_string(t) +
                                  " is no state of 0 to " + std::to_string(states - 1));
    }
  }
}

// With no degrees of freedom there is nothing to test, and the answer 1 also keeps a df of 0 from
// the distribution, which needs a positive one. The complement computes the tail directly, so
// small p-values keep digits that 1 - cdf would lose.
double UpperTail(double statistic, int df) {
  if (df <= 0) return 1;
  return boost::math::cdf(boost::math::complement(boost::math::chi_squared(df), statistic));
}

// Counts keyed (table, row, column), each of 0..size-1, summed over their tables.
TableChiSquare SummedOverTables(std::vector<std::uint64_t>& keys, std::uint64_t rows, std::uint64_t columns) {
  // A key is (table * rows + row) * columns + column, so sorting puts the counts of one table side
  // by side. With 3 rows and 3 columns, key 14 is table 1, row 1, column 2.
  std::sort(keys.begin(), keys.end());
  TableChiSquare total;
  std::size_t at = 0;
  std::vector<std::uint64_t> rowIds, columnIds;
  while (at < keys.size()) {
    const std::uint64_t table = keys[at] / (rows * columns);
    std::size_t end = at;
    while (end < keys.size() && keys[end] / (rows * columns) == table) ++end;
    rowIds.clear();
    columnIds.clear();
    for (std::size_t k = at; k < end; ++k) {
      rowIds.push_back(keys[k] / columns % rows);
      columnIds.push_back(keys[k] % columns);
    }
    // Only the ids that occur get a place in the matrix, which keeps it small when there are many
    // states. They stay in ascending order because the pooling joins neighbouring columns.
    std::sort(rowIds.begin(), rowIds.end());
    rowIds.erase(std::unique(rowIds.begin(), rowIds.end()), rowIds.end());
    std::sort(columnIds.begin(), columnIds.end());
    columnIds.erase(std::unique(columnIds.begin(), columnIds.end()), columnIds.end());
    if (rowIds.size() >= 2 && columnIds.size() >= 2) {
      Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(rowIds.size()),
                                                     static_cast<Eigen::Index>(columnIds.size()));
      for (std::size_t k = at; k < end; ++k) {
        const auto r = std::lower_bound(rowIds.begin(), rowIds.end(), keys[k] / columns % rows) - rowIds.begin();
        const auto c = std::lower_bound(columnIds.begin(), columnIds.end(), keys[k] % columns) - columnIds.begin();
        counts(r, c) += 1;
      }
      const TableChiSquare one = PooledChiSquare(counts);
      total.statistic += one.statistic;
      total.df += one.df;
    }
    at = end;
  }
  return total;
}

TableChiSquare OrderStatistic(const std::vector<int>& series, int states) {
  const std::uint64_t n = static_cast<std::uint64_t>(states);
  std::vector<std::uint64_t> keys;
  // The size is unsigned, so without the guard a series shorter than 2 would wrap to a huge
  // reservation.
  if (series.size() >= 3) keys.reserve(series.size() - 2);
  for (std::size_t t = 2; t < series.size(); ++t) {
    if (series[t - 2] < 0 || series[t - 1] < 0 || series[t] < 0) continue;
    // table: the present state; row: the one before; column: the next
    keys.push_back((static_cast<std::uint64_t>(series[t - 1]) * n + static_cast<std::uint64_t>(series[t - 2])) * n +
                   static_cast<std::uint64_t>(series[t]));
  }
  return SummedOverTables(keys, n, n);
}

TableChiSquare HomogeneityStatistic(const std::vector<int>& series, int states, int parts) {
  const std::uint64_t n = static_cast<std::uint64_t>(states);
  const std::uint64_t K = static_cast<std::uint64_t>(parts);
  // Counts places between neighbours, gaps included, so a gap takes up room in its part without
  // shifting the boundaries.
  const std::uint64_t T = series.size() < 2 ? 0 : series.size() - 1;
  std::vector<std::uint64_t> keys;
  keys.reserve(T);
  for (std::uint64_t t = 1; t <= T; ++t) {
    if (series[t - 1] < 0 || series[t] < 0) continue;
    // Parts are numbered from 0 here. With T = 10 and K = 3, transitions 1 to 4 fall in part 0, 5
    // to 7 in part 1 and 8 to 10 in part 2.
    const std::uint64_t part = (t - 1) * K / T;
    keys.push_back((static_cast<std::uint64_t>(series[t - 1]) * K + part) * n + static_cast<std::uint64_t>(series[t]));
  }
  return SummedOverTables(keys, K, n);
}

ChiSquareTest Tested(const TableChiSquare& table) {
  ChiSquareTest test;
  test.statistic = table.statistic;
  test.df = table.df;
  test.pValue = UpperTail(table.statistic, table.df);
  return test;
}

// The chain the series estimates, as the moves out of each state with their running counts.
struct EstimatedMoves {
  // The states reached at least once from each state, ascending and parallel to `running`.
  std::vector<std::vector<int>> next;
  std::vector<std::vector<double>> running;  // the counts of next[0..k], summed
};
EstimatedMoves MovesOf(const std::vector<int>& series, int states) {
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(states, states);
  for (std::size_t t = 1; t < series.size(); ++t) {
    if (series[t - 1] >= 0 && series[t] >= 0) counts(series[t - 1], series[t]) += 1;
  }
  EstimatedMoves moves;
  moves.next.resize(static_cast<std::size_t>(states));
  moves.running.resize(static_cast<std::size_t>(states));
  for (int i = 0; i < states; ++i) {
    // Counts of 3 into state 1 and 2 into state 4 give next {1, 4} and running {3, 5}; the last
    // running value is the row's total.
    double sum = 0;
    for (int j = 0; j < states; ++j) {
      if (counts(i, j) > 0) {
        sum += counts(i, j);
        moves.next[static_cast<std::size_t>(i)].push_back(j);
        moves.running[static_cast<std::size_t>(i)].push_back(sum);
      }
    }
  }
  return moves;
}

// A series of the same length, gaps and starts (the first state after each gap) from the
// estimated chain. A state the series never leaves (its last, seen only there) has no moves: the
// simulated series stays in it.
void Simulate(const EstimatedMoves& moves, const std::vector<int>& observed, RandomSource& source,
              std::vector<int>& out) {
  // The copy supplies the gaps and the state that opens each run; the loop overwrites only places
  // whose observed neighbour before them is also a state.
  out = observed;
  for (std::size_t t = 1; t < out.size(); ++t) {
    if (observed[t] < 0 || observed[t - 1] < 0) continue;
    const std::size_t i = static_cast<std::size_t>(out[t - 1]);
    const std::vector<double>& running = moves.running[i];
    if (running.empty()) {
      out[t] = out[t - 1];
      continue;
    }
    // Picks the first running count above u, so a move is drawn in proportion to its count: with
    // running {3, 5}, u = 2.9 takes the first move and u = 3 the second. The cap on the index
    // covers a product that reaches the total.
    const double u = source.Next() * running.back();
    const auto at = std::upper_bound(running.begin(), running.end(), u) - running.begin();
    out[t] = moves.next[i][static_cast<std::size_t>(std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(running.size()) - 1))];
  }
}

}  // namespace

TableChiSquare PooledChiSquare(const Eigen::MatrixXd& counts) {
  std::vector<Eigen::Index> rows;
  for (Eigen::Index r = 0; r < counts.rows(); ++r) {
    if (counts.row(r).sum() >= kLeastTableCount) rows.push_back(r);
  }
  if (rows.size() < 2) return {};
  // The total a group must reach over the kept rows together: 15 for three rows. A single row may
  // still hold fewer than kLeastTableCount in a group.
  const double perGroup = kLeastTableCount * static_cast<double>(rows.size());
  // Groups of neighbouring columns: group[c] for each column, -1 for a structural zero.
  std::vector<std::vector<Eigen::Index>> groups;
  std::vector<Eigen::Index> open;
  double held = 0;
  for (Eigen::Index c = 0; c < counts.cols(); ++c) {
    double column = 0;
    for (Eigen::Index r : rows) column += counts(r, c);
    // An empty column is skipped without closing the open group, so the columns on either side of
    // it can still be pooled together.
    if (column == 0) continue;
    open.push_back(c);
    held += column;
    // With two rows kept the threshold is 10: column totals 4, 0, 7, 3, 12, 2 close the groups {0,
    // 2} and {3, 4}, and column 5 is left over to join the second.
    if (held >= perGroup) {
      groups.push_back(std::move(open));
      // A moved-from vector has an unspecified content, so it is emptied before the next group is
      // gathered.
      open.clear();
      held = 0;
    }
  }
  if (!open.empty()) {
    if (groups.empty()) {
      groups.push_back(std::move(open));
    } else {
      groups.back().insert(groups.back().end(), open.begin(), open.end());
    }
  }
  if (groups.size() < 2) return {};
  Eigen::MatrixXd pooled = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(rows.size()),
                                                 static_cast<Eigen::Index>(groups.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (Eigen::Index c : groups[g]) {
        pooled(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(g)) += counts(rows[r], c);
      }
    }
  }
  const Eigen::VectorXd rowTotals = pooled.rowwise().sum();
  const Eigen::RowVectorXd groupTotals = pooled.colwise().sum();
  const double total = rowTotals.sum();
  TableChiSquare result;
  for (Eigen::Index r = 0; r < pooled.rows(); ++r) {
    for (Eigen::Index g = 0; g < pooled.cols(); ++g) {
      // Never zero for a table of counts: each kept row has at least kLeastTableCount of them, and
      // each group contains a column with a positive total.
      const double expected = rowTotals(r) * groupTotals(g) / total;
      const double difference = pooled(r, g) - expected;
      result.statistic += difference * difference / expected;
    }
  }
  result.df = static_cast<int>((rows.size() - 1) * (groups.size() - 1));
  return result;
}

// Two rows and two groups need 4 * 5 = 20 triples, and 20 triples take 22 states, that is 21
// transitions.
std::uint64_t OrderTestLeastTransitions() { return static_cast<std::uint64_t>(4 * kLeastTableCount) + 1; }
std::uint64_t HomogeneityTestLeastTransitions(int parts) {
  // Two parts of kLeastTableCount transitions from one state, in parts of equal length.
  return std::max(static_cast<std::uint64_t>(4 * kLeastTableCount),
                  static_cast<std::uint64_t>(kLeastTableCount) * static_cast<std::uint64_t>(std::max(parts, 2)));
}

ChiSquareTest OrderTest(const std::vector<int>& series, int states) {
  RequireStates(series, states);
  return Tested(OrderStatistic(series, states));
}

ChiSquareTest HomogeneityTest(const std::vector<int>& series, int states, int parts) {
  if (parts < 2) throw std::invalid_argument("the homogeneity test needs at least 2 parts");
  RequireStates(series, states);
  return Tested(HomogeneityStatistic(series, states, parts));
}

// The observed tests come first: they validate the input for everything after them, and their
// p-values are the thresholds the replicates are compared with. Without simulations, or for an
// empty series, the Monte Carlo p-values stay unset.
MarkovAssessment AssessMarkovSeries(const std::vector<int>& series, int states, int parts, std::uint64_t simulations,
                                    std::uint64_t seed, unsigned threads, const StopCheck& stop) {
  MarkovAssessment result;
  result.order = OrderTest(series, states);
  result.homogeneity = HomogeneityTest(series, states, parts);
  if (simulations == 0 || series.empty()) return result;

  const EstimatedMoves moves = MovesOf(series, states);
  std::atomic<std::uint64_t> nextReplicate{0}, orderAsExtreme{0}, homogeneityAsExtreme{0}, done{0};
  std::atomic<bool> stopping{false};
  const auto work = [&] {
    std::vector<int> simulated;
    for (;;) {
      // Hands each replicate number to exactly one worker. The stop flag is read between
      // replicates, so a stop still waits for those already under way.
      const std::uint64_t b = nextReplicate.fetch_add(1);
      if (b >= simulations || stopping.load()) return;
      // The stream depends on the seed and the replicate number, not on the worker, so the
      // scheduling of threads cannot change the counts. The + 1 makes replicates start at 1.
      RandomSource source = StreamSource(seed, StreamPlace{0, b + 1, 0});
      Simulate(moves, series, source, simulated);
      // As extreme: a chi-square p-value as small. The pooling rule fits each series' tables to its
      // own counts, so a simulated series may have other degrees of freedom: its statistic is
      // weighed on its own chi-square law, not against the observed statistic.
      if (Tested(OrderStatistic(simulated, states)).pValue <= result.order.pValue) ++orderAsExtreme;
      if (Tested(HomogeneityStatistic(simulated, states, parts)).pValue <= result.homogeneity.pValue) {
        ++homogeneityAsExtreme;
      }
      // Raised only after both comparisons, so once it equals `simulations` both counters are
      // complete.
      ++done;
    }
  };
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
  // The next line avoids starting more workers than there are replicates.
  unsigned count = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  count = static_cast<unsigned>(std::min<std::uint64_t>(count, simulations));
  std::vector<std::thread> workers;
  for (unsigned k = 0; k < count; ++k) workers.emplace_back(work);
  // The stop check runs here only, on the caller's thread, which waits for the workers.
  while (done.load() < simulations) {
    if (stop && stop()) {
      stopping = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (std::thread& worker : workers) worker.join();
  // Counts from a stopped run cover only some of the replicates, so they are dropped; the
  // chi-square results remain in the answer.
  if (stopping.load()) {
    result.stopped = true;
    return result;
  }
  const double replicates = static_cast<double>(simulations);
  // With 999 simulations, 49 of them as extreme, this is 50 / 1000 = 0.05. The added 1 counts the
  // observed series itself, so the value is never 0. An observed test without degrees of freedom
  // has p-value 1, which every replicate matches, and gives 1 here too.
  result.order.simulatedPValue = (1 + static_cast<double>(orderAsExtreme.load())) / (replicates + 1);
  result.homogeneity.simulatedPValue = (1 + static_cast<double>(homogeneityAsExtreme.load())) / (replicates + 1);
  return result;
}

}  // namespace pricemaps::analysis
