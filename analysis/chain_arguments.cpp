/*
 * Guards that compare sizes and indices alone and throw before an entry is read; whether rows sum
 * to 1 is not looked at. RequireState and RequireLaw measure against P.rows() only, so a caller
 * that needs a square matrix runs RequireSquareChain as well.
 */
#include "analysis/chain_arguments.h"

#include <stdexcept>
#include <string>

namespace pricemaps::analysis {

void RequireSquareChain(const Eigen::MatrixXd& P) {
  // A 0 x 0 matrix counts as square, so emptiness needs its own test.
  if (P.rows() == 0 || P.rows() != P.cols()) {
    throw std::invalid_argument("the chain must be a square matrix with at least one state, not " +
                                std::to_string(P.rows()) + " x " + std::to_string(P.cols()));
  }
}

void RequireState(const Eigen::MatrixXd& P, int state, const char* what) {
  if (state < 0 || state >= P.rows()) {
    throw std::invalid_argument(std::string(what) + " " + std::to_string(state) + " is no state of a chain of " +
                                std::to_string(P.rows()) + " states (0 to " + std::to_string(P.rows() - 1) + ")");
  }
}

void RequireLaw(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi) {
  if (pi.size() != P.rows()) {
    throw std::invalid_argument("the target law has " + std::to_string(pi.size()) + " entries, the chain " +
                                std::to_string(P.rows()) + " states");
  }
}

}  // namespace pricemaps::analysis
