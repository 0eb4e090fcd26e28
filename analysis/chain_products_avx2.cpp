// Compiled with -mavx2 -mfma (see CMakeLists.txt) and called only where the CPU has both. Eigen is
// included under another namespace name: its templates instantiated here hold AVX2 code, and under
// their usual names the linker would keep one copy of each for the whole program, perhaps this one,
// which an older CPU cannot run.
#include "analysis/chain_products_avx2.h"

#define Eigen PricemapsEigenAvx2Fma
#include <Eigen/Core>
#undef Eigen

namespace pricemaps::analysis::avx2 {

using Square = PricemapsEigenAvx2Fma::Matrix<double, PricemapsEigenAvx2Fma::Dynamic,
                                             PricemapsEigenAvx2Fma::Dynamic>;
using Row = PricemapsEigenAvx2Fma::Matrix<double, 1, PricemapsEigenAvx2Fma::Dynamic>;

void SquareProduct(const double* a, const double* b, double* out, long n) {
  PricemapsEigenAvx2Fma::Map<Square>(out, n, n).noalias() =
      PricemapsEigenAvx2Fma::Map<const Square>(a, n, n) * PricemapsEigenAvx2Fma::Map<const Square>(b, n, n);
}

void RowProduct(const double* law, const double* chain, double* out, long n) {
  PricemapsEigenAvx2Fma::Map<Row>(out, 1, n).noalias() =
      PricemapsEigenAvx2Fma::Map<const Row>(law, 1, n) * PricemapsEigenAvx2Fma::Map<const Square>(chain, n, n);
}

}  // namespace pricemaps::analysis::avx2
