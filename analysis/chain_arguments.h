#pragma once
// The checks that the analysis makes on what a caller hands it, so that a wrong size or state
// number from a script is a clear error instead of a read outside a matrix.

#include <Eigen/Core>
#include <vector>

namespace pricemaps::analysis {

// Each throws std::invalid_argument naming what is wrong.
void RequireSquareChain(const Eigen::MatrixXd& P);                    // at least one state
void RequireState(const Eigen::MatrixXd& P, int state, const char* what);  // 0 <= state < P.rows()
void RequireLaw(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi);  // one probability a state

}  // namespace pricemaps::analysis
