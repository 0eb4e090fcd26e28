#pragma once
// The products of the analysis' chain matrices: a square of a chain and a law times a chain. They
// are where the law after n steps and the mixing time spend their time.
//
// The package is built for every x86-64, whose oldest instructions (SSE2) leave Eigen's products
// at half the speed they reach with AVX2 and fused multiply-adds. These functions choose, once per
// process, the build of the same Eigen products for the CPU they run on: an x86-64 with AVX2 and
// FMA takes the faster one, any other the plain one. The choice never changes within a process and
// no product uses threads, so a question answers the same bits from run to run, in the batch tool
// and in Python alike (machines of the two kinds differ in the last bits, as fused multiply-adds
// round once where a multiply and an add round twice).

#include <Eigen/Core>

namespace pricemaps::analysis {

// a * b, both square and of the same size.
Eigen::MatrixXd ChainProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b);
// The same into `out` (sized to fit; it must be neither a nor b): a power after a power in the
// same two matrices, without a fresh 320 KB a product, whose pages cost a third of the product.
void ChainProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out);
// law * chain: the law one step (or one power of the chain) later.
Eigen::RowVectorXd LawTimesChain(const Eigen::RowVectorXd& law, const Eigen::MatrixXd& chain);

// Whether this process multiplies with AVX2 and FMA (for the benchmark's report and the tests).
bool ChainProductsUseAvx2();

}  // namespace pricemaps::analysis
