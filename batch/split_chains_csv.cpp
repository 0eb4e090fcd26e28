#include "batch/split_chains_csv.h"

#include <ostream>

#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

void WriteMatrixCsv(const Grid<double, NN, NN>& matrix, std::ostream& out) {
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) out << (j > 1 ? "," : "") << ShortestNumberText(matrix(k, j));
    out << '\n';
  }
}

}  // namespace

void WriteUpChainCsv(const ModelState& m, std::ostream& out) { WriteMatrixCsv(m.upMatrix, out); }

void WriteDownChainCsv(const ModelState& m, std::ostream& out) { WriteMatrixCsv(m.downMatrix, out); }

}  // namespace pricemaps::batch
