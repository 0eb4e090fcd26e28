#pragma once
// The products of the analysis' chain matrices: a square of a chain and a law times a chain. They
// are where the law after n steps and the mixing time spend their time.
//
// The package is built for every x86-64, whose oldest instructions (SSE2) leave Eigen's products
// at half the speed they reach with AVX2 and fused multiply-adds. These functions choose, once per
// process, the build of the same Eigen products for the CPU they run on: an x86-64 with AVX2 and
// FMA takes the faster one, any other the plain one. The choice never changes within a process.
//
// A product of two matrices is made in bands of kProductBandRows rows of the result, each band the
// same product of those rows of the first factor with the second, whichever thread makes it and
// however many make the others: the bands are fixed by the matrix's size alone, so a product on
// one thread and on sixteen, in the batch tool and in Python, gives the same bits. (Machines of
// the two kinds differ in the last bits, as fused multiply-adds round once where a multiply and an
// add round twice.)

#include <Eigen/Core>

#include "analysis/work_team.h"

namespace pricemaps::analysis {

// The rows of one band of a product. Each band packs the whole second factor for the vector
// instructions, so that fewer, wider bands cost less work in all; narrower ones share a product
// among more threads. 24 is twice the rows of the AVX2 build's inner kernel: nstep 1e12 takes
// 12-13 ms on one thread (16 rows: 13.6-13.9) and 4.0-4.1 ms on the 9 threads of the 200 cells'
// bands (16 rows: 3.8-4.0 ms on 13).
inline constexpr Eigen::Index kProductBandRows = 24;

// The bands of a product of `rows` rows, and the threads worth starting for products of that size:
// ThreadsFor(threads) (0: every core, one inside a task of a sweep), at most one a band.
Eigen::Index ProductBands(Eigen::Index rows);
unsigned ProductThreads(unsigned threads, Eigen::Index rows);

// a * b, both square and of the same size.
Eigen::MatrixXd ChainProduct(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b);
// The same into `out` (sized to fit; it must be neither a nor b): a power after a power in the
// same two matrices, without a fresh 320 KB a product, whose pages cost a third of the product.
// Its bands are shared among the team's threads (none: the calling thread makes them all).
void ChainProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out,
                      WorkTeam* team = nullptr);
// The same, each row of the result then divided by its sum (a row summing to 0 or less is kept as
// it is), in the band that made it: the product of two stochastic matrices, whose rows the
// roundings would otherwise leave off 1 a little more with each product.
void StochasticProductInto(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::MatrixXd& out,
                           WorkTeam* team = nullptr);
// law * chain: the law one step (or one power of the chain) later.
Eigen::RowVectorXd LawTimesChain(const Eigen::RowVectorXd& law, const Eigen::MatrixXd& chain);

// Whether this process multiplies with AVX2 and FMA (for the benchmark's report and the tests).
bool ChainProductsUseAvx2();

}  // namespace pricemaps::analysis
