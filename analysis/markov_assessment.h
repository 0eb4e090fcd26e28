#pragma once
// Whether a series of states behaves as a first-order chain, and as one whose transitions stay the
// same over time: the chi-square tests of Anderson and Goodman (1957).
//
// Order: for each present state j, the table of the previous state i against the next state k
// (from the triples of the series); under a first-order chain the next state does not depend on i,
// and the Pearson statistic of each table's independence, summed over j, is chi-square.
// Homogeneity: the series' transitions cut into K consecutive parts of (nearly) equal length; for
// each state i, the table of the part against the next state; under a homogeneous chain the parts
// do not differ, and the summed statistic is chi-square.
//
// Each table is first made fit for the chi-square law by one rule, which also fixes its degrees
// of freedom:
//  1. a row (a previous state, or a part) with fewer than kLeastTableCount counts is left out;
//  2. a column (a next state) with no count in the rows kept is left out: a structural zero, a move
//     the series never makes from there, has no probability to test;
//  3. the columns left are pooled with their neighbours in state order, each group closed once it
//     holds kLeastTableCount counts for each row kept (so its expected count averages at least
//     kLeastTableCount over the rows); a last group short of that joins the one before;
//  4. a table left with fewer than 2 rows or 2 groups adds nothing; otherwise it adds its Pearson
//     statistic, sum of (observed - expected)² / expected, and (rows - 1)·(groups - 1) degrees
//     of freedom.
// Pooling neighbouring next states keeps the test valid: where the next state does not depend on
// the row, neither does the next group.

#include <Eigen/Core>
#include <cstdint>
#include <optional>
#include <vector>

#include "maps/visit_count.h"

namespace pricemaps::analysis {

inline constexpr double kLeastTableCount = 5;
// In a series, a place with no state (a value missing from the record): no transition is counted
// into or out of it.
inline constexpr int kSeriesGap = -1;

struct TableChiSquare {
  double statistic = 0;
  int df = 0;
};
// One table of counts (rows: conditions, columns: next states in order) under the rule above.
TableChiSquare PooledChiSquare(const Eigen::MatrixXd& counts);

struct ChiSquareTest {
  double statistic = 0;
  int df = 0;
  double pValue = 1;                     // P(chi-square(df) >= statistic), Boost.Math's law
  std::optional<double> simulatedPValue; // the Monte Carlo p-value, when asked
};

// The fewest transitions with which a test can have a degree of freedom: two rows of
// kLeastTableCount counts in each of two groups, and for the order test one more transition, since
// it counts triples. A series that long may still hold too few in any one table.
std::uint64_t OrderTestLeastTransitions();
std::uint64_t HomogeneityTestLeastTransitions(int parts);

// On states 0..states-1 in the order observed, kSeriesGap where one is missing (any other entry
// outside is std::invalid_argument).
ChiSquareTest OrderTest(const std::vector<int>& series, int states);
// parts >= 2 (else std::invalid_argument); transition t (1..T) lies in part floor((t-1)·K/T) + 1.
ChiSquareTest HomogeneityTest(const std::vector<int>& series, int states, int parts);

struct MarkovAssessment {
  ChiSquareTest order, homogeneity;
  bool stopped = false;  // the simulation was stopped: no Monte Carlo p-values
};
// Both tests; with simulations > 0, each also gets the Monte Carlo p-value (1 + the simulated
// series at least as extreme) / (simulations + 1), "as extreme" meaning a chi-square p-value as
// small (the rule may give a simulated series other degrees of freedom), from series simulated from the chain the series estimates
// (first order and homogeneous: the null of both tests), with the series' length, gaps and the
// state after each gap, the statistic computed by the same rule. Replicate b (1..simulations)
// draws from the stream of place (task 0, replicate b) of `seed` (model/random_streams.h), so the
// answer is the same on any number of threads; `threads` 0 is every core. `stop` is asked on the
// caller's thread only.
MarkovAssessment AssessMarkovSeries(const std::vector<int>& series, int states, int parts, std::uint64_t simulations,
                                    std::uint64_t seed, unsigned threads = 0, const StopCheck& stop = {});

}  // namespace pricemaps::analysis
