#include "analysis/chain_products.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/chain_products_avx2.h"
#include "analysis/parallel_work.h"

namespace pricemaps::analysis {
namespace {

bool CpuHasAvx2AndFma() {
#if defined(__x86_64__) && defined(PRICEMAPS_AVX2_PRODUCTS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

void RequireFactors(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, const Eigen::MatrixXd& out) {
  if (a.rows() != a.cols() || b.rows() != b.cols() || a.rows() != b.rows()) {
    throw std::invalid_argument("chain product of matrices of different sizes");
  }
  if (&out == &a || &out == &b) throw std::invalid_argument("chain product into one of its factors");
}

// band = rows first..first+rows-1 of a, times b. The band is a matrix of its own, whose columns
// lie together: Eigen clears a product's result before it adds into it, one column at a time,
// which on the band's rows of the whole result would be a call for every 16 numbers.
void BandOfProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& band, Eigen::Index first,
                   Eigen::Index rows) {
  band.resize(rows, b.cols());
#if defined(PRICEMAPS_AVX2_PRODUCTS)
  if (ChainProductsUseAvx2()) {
    avx2::RowsOfProduct(a.data(), b.data(), band.data(), a.rows(), first, rows);
    return;
  }
#endif
  band.noalias() = a.middleRows(first, rows) * b;
}

// Rows first.. of out = the band's rows, each divided by its sum, added from its first column to
// its last: the order, and so the bits, of Eigen's M.row(i).sum() on a column-major matrix, and of
// every thread count. A row summing to 0 or less (or NaN) is divided by 1, which keeps it as it
// is; so every division of a column is the same instruction, made for several rows at once.
void BandToSumOne(const Eigen::MatrixXd& band, Eigen::MatrixXd& out, Eigen::Index first) {
  const Eigen::Index rows = band.rows();
  double sums[kProductBandRows];
  for (Eigen::Index i = 0; i < rows; ++i) sums[i] = band(i, 0);
  for (Eigen::Index j = 1; j < band.cols(); ++j) {
    for (Eigen::Index i = 0; i < rows; ++i) sums[i] += band(i, j);
  }
  for (Eigen::Index i = 0; i < rows; ++i) sums[i] = sums[i] > 0 ? sums[i] : 1.0;
  for (Eigen::Index j = 0; j < band.cols(); ++j) {
    double* column = &out(first, j);
    for (Eigen::Index i = 0; i < rows; ++i) column[i] = band(i, j) / sums[i];
  }
}

template <bool kRowsToSumOne>
void BandedProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out, WorkTeam* team) {
  RequireFactors(a, b, out);
  const Eigen::Index n = a.rows();
  if (out.rows() != n || out.cols() != n) {
    // Fresh memory (a new power of a chain) is given its pages here, on one thread: the threads
    // of a team that each met them first would wait in turn for the process's page tables, longer
    // than the product takes them.
    out.setZero(n, n);
  }
  auto band = [&](std::size_t unit) {
    const Eigen::Index first = static_cast<Eigen::Index>(unit) * kProductBandRows;
    Eigen::MatrixXd rows;
    BandOfProduct(a, b, rows, first, std::min(kProductBandRows, n - first));
    if constexpr (kRowsToSumOne) {
      BandToSumOne(rows, out, first);
    } else {
      out.middleRows(first, rows.rows()) = rows;
    }
  };
  const std::size_t bands = static_cast<std::size_t>(ProductBands(n));
  if (team != nullptr) {
    team->Run(bands, band);
  } else {
    for (std::size_t unit = 0; unit < bands; ++unit) band(unit);
  }
}

}  // namespace

bool ChainProductsUseAvx2() {
  // Decided once, on first use, for the whole process.
  static const bool avx2 = CpuHasAvx2AndFma();
  return avx2;
}

Eigen::Index ProductBands(Eigen::Index rows) { return (rows + kProductBandRows - 1) / kProductBandRows; }

unsigned ProductThreads(unsigned threads, Eigen::Index rows) {
  const Eigen::Index bands = std::max<Eigen::Index>(ProductBands(rows), 1);
  return static_cast<unsigned>(std::min<Eigen::Index>(ThreadsFor(threads), bands));
}

Eigen::MatrixXd ChainProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  Eigen::MatrixXd out;
  ChainProductInto(a, b, out);
  return out;
}

void ChainProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out, WorkTeam* team) {
  BandedProduct<false>(a, b, out, team);
}

void StochasticProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out,
                           WorkTeam* team) {
  BandedProduct<true>(a, b, out, team);
}

Eigen::RowVectorXd LawTimesChain(const Eigen::RowVectorXd& law, const Eigen::MatrixXd& chain) {
  if (chain.rows() != chain.cols() || law.size() != chain.rows()) {
    throw std::invalid_argument("law times a chain of another size");
  }
  Eigen::RowVectorXd out(law.size());
#if defined(PRICEMAPS_AVX2_PRODUCTS)
  if (ChainProductsUseAvx2()) {
    avx2::RowProduct(law.data(), chain.data(), out.data(), chain.rows());
    return out;
  }
#endif
  out.noalias() = law * chain;
  return out;
}

}  // namespace pricemaps::analysis
