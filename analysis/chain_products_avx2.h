#pragma once
// The products of chain_products.h compiled for CPUs with AVX2 and FMA (chain_products_avx2.cpp,
// which alone is compiled with those instructions). They take plain column-major arrays: that file
// sees Eigen under a name of its own, so that none of its code is mistaken by the linker for the
// plain build of the same templates.

namespace pricemaps::analysis::avx2 {

// band (rows x n, column-major) = rows first..first+rows-1 of a (n x n) * b (n x n).
void RowsOfProduct(const double* a, const double* b, double* band, long n, long first, long rows);
// out (1 x n) = law (1 x n) * chain (n x n).
void RowProduct(const double* law, const double* chain, double* out, long n);

}  // namespace pricemaps::analysis::avx2
