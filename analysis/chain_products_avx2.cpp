// Compiled with -mavx2 -mfma (see CMakeLists.txt) and called only where the CPU has both. Eigen is
// included under another namespace name: its templates instantiated here hold AVX2 code, and under
// their usual names the linker would keep one copy of each for the whole program, perhaps this one,
// which an older CPU cannot run.
#include "analysis/chain_products_avx2.h"

#define Eigen PricemapsEigenAvx2Fma
#include <Eigen/Core>
#undef Eigen

namespace pricemaps::analysis::avx2 {

namespace E = PricemapsEigenAvx2Fma;
using Square = E::Matrix<double, E::Dynamic, E::Dynamic>;
using Row = E::Matrix<double, 1, E::Dynamic>;
// A band of rows of a column-major n x n array: its columns lie n apart.
using ConstRows = E::Map<const Square, 0, E::OuterStride<>>;

void RowsOfProduct(const double* a, const double* b, double* band, long n, long first, long rows) {
  E::Map<Square>(band, rows, n).noalias() =
      ConstRows(a + first, rows, n, E::OuterStride<>(n)) * E::Map<const Square>(b, n, n);
}

void RowProduct(const double* law, const double* chain, double* out, long n) {
  E::Map<Row>(out, 1, n).noalias() = E::Map<const Row>(law, 1, n) * E::Map<const Square>(chain, n, n);
}

}  // namespace pricemaps::analysis::avx2
