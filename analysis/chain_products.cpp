#include "analysis/chain_products.h"

#include <stdexcept>

#include "analysis/chain_products_avx2.h"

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

}  // namespace

bool ChainProductsUseAvx2() {
  // Decided once, on first use, for the whole process.
  static const bool avx2 = CpuHasAvx2AndFma();
  return avx2;
}

Eigen::MatrixXd ChainProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
  Eigen::MatrixXd out;
  ChainProductInto(a, b, out);
  return out;
}

void ChainProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out) {
  if (a.rows() != a.cols() || b.rows() != b.cols() || a.rows() != b.rows()) {
    throw std::invalid_argument("chain product of matrices of different sizes");
  }
  if (&out == &a || &out == &b) throw std::invalid_argument("chain product into one of its factors");
  out.resize(a.rows(), a.cols());
#if defined(PRICEMAPS_AVX2_PRODUCTS)
  if (ChainProductsUseAvx2()) {
    avx2::SquareProduct(a.data(), b.data(), out.data(), a.rows());
    return;
  }
#endif
  out.noalias() = a * b;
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
