#pragma once
// A chain given as a 200 x 200 matrix of transition probabilities, read from the CSV that the
// batch tool's chain and estimate commands print: chain's form (200 rows of 200 numbers, no
// header) and estimate's (the header "cell,1,...,200", then each row after its cell number, a row
// of zeros for a cell the series never leaves). The matrix is kept exactly as written: the
// shortest forms those commands print read back to the same bits, so the model's chain read from
// a file answers every question as the model does.

#include <Eigen/Core>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pricemaps::analysis {

// How far a row's sum may lie from 1: far above the rounding of 200 additions (about 2e-14), far
// below any difference that matters for a probability.
inline constexpr double kChainRowSumTolerance = 1e-9;
// The longest line read: 200 numbers of at most 25 characters, with room to spare.
inline constexpr std::size_t kLongestChainLine = 65536;

struct ChainMatrixRead {
  std::optional<Eigen::MatrixXd> chain;  // none on an error
  std::string error;                     // "line 7: ...": what is wrong, and where
  std::vector<int> rowsNeverLeft;        // the all-zero rows (0-based), in increasing order
};

// Blank lines, blanks around a field, a CR before the LF and a UTF-8 byte order mark are ignored.
// Refused, naming the line: a field that is not wholly a finite decimal number, a row of another
// number of fields, a cell number out of its place, a negative entry, a row that is not all zero
// and does not sum to 1 within kChainRowSumTolerance, more or fewer than 200 rows, a line longer than
// kLongestChainLine.
ChainMatrixRead ReadChainMatrix(std::istream& in);

// The first reason why P is no chain of the model's 200 cells ("row 3: the entry -0.5 in column 4
// is negative"), or none; all-zero rows are rows never left, and allowed.
std::optional<std::string> ChainMatrixFault(const Eigen::MatrixXd& P);
// The all-zero rows of P (0-based).
std::vector<int> RowsNeverLeft(const Eigen::MatrixXd& P);

}  // namespace pricemaps::analysis
