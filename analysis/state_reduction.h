#pragma once
// What a chain gathers before it is absorbed, solved without a single subtraction: the linear
// systems of first-step analysis (passage times, hitting probabilities) by state reduction, so
// that every state's answer keeps its relative accuracy however small the chances that decide it.
//
// The systems are x(i) = r(i) + sum over transient j of P(i, j)·x(j) for every transient state i,
// with a reward r >= 0 for each step taken from i, and x = 0 on the absorbing states. Gaussian
// elimination of I - Q loses every digit where the chain leaks out of the transient states only
// through tiny entries: the diagonal 1 - P(i, i) and the pivots after it are differences of
// numbers close to 1, and the few parts in 1e16 they keep are then the whole of the leak. State
// reduction eliminates one state after another like Gaussian elimination, but writes each pivot
// as the sum of the chances to leave the state (to the states still left and into the absorbing
// set) and not as 1 minus the chance to stay, and folds the reward and the leak of an eliminated
// state into its neighbours as the chain would carry them. Every number it forms is then a sum,
// product or quotient of numbers of one sign, so each answer is right to a few roundings,
// relatively, in every state.
//
// The stay probabilities P(i, i) are not read: each state's chance to stay is what its moves
// leave of 1. A stored diagonal is 1 minus the row's moves only up to rounding, and on a chain
// whose leak is below that rounding the difference would be the whole answer.
//
// The work runs in extended precision (long double): 64 bits of mantissa for the roundings and
// an exponent range far beyond that of a double, so that products of tiny chances do not
// underflow and answers above the largest double do not overflow before they are rounded. On a
// chain whose moves span w states (an n-band chain of half-width s has w = s) it costs about
// n·w² multiplications and additions; a chain with moves far apart costs up to n³/3.

#include <Eigen/Core>
#include <vector>

namespace pricemaps::analysis {

// For both: P is square with entries of 0 or more, `absorbing` has one entry a state. Every
// transient state must be able to reach an absorbing one (analysis/chain_connectivity.h decides
// it), else its answer is infinite or not a number. An answer above the largest double is
// +infinity; every other is the double nearest to the exact solution for the chain as given, up
// to a few units in its last place. Absorbing states answer 0.

// The expected number of steps before absorption: the reward of each step is 1.
Eigen::VectorXd StepsBeforeAbsorption(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing);

// The chance to be absorbed in the states marked in `into` (a part of the absorbing ones): the
// reward of a step is its chance to step into them, summed in extended precision with the rest,
// so that no probability is above 1.
Eigen::VectorXd ChanceAbsorbedInto(const Eigen::MatrixXd& P, const std::vector<bool>& absorbing,
                                   const std::vector<bool>& into);

}  // namespace pricemaps::analysis
