#pragma once
// The Python calls of the law of the first passage, of a chain's structure and stationary law,
// the Chain object that asks any chain of the 200 cells every question of Model, and
// pricemaps.assess. The rules and the words of refusal are the analysis questions'
// (analysis/questions/passage_law_questions.h), which the batch tool shares.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <memory>

#include "analysis/questions/chain_questions.h"
#include "model/model_state.h"

namespace pricemaps::python {

// A chain of the 200 cells of [0, KK] given as a matrix: Chain(matrix, KK).
class PythonChain {
 public:
  PythonChain(pybind11::handle matrix, pybind11::handle KK);
  const analysis::CellChain& Cells() const { return chain_; }
  // The state whose KK places prices and checks the initial price, by the model's rules.
  const ModelState& Range() const { return *range_; }
  // A read-only view of the chain's matrix, kept alive by `owner` (the Python Chain).
  pybind11::array_t<double> Matrix(pybind11::handle owner) const;
  double KK() const { return chain_.KK; }

 private:
  analysis::CellChain chain_;
  std::shared_ptr<ModelState> range_;
};

// The Chain behind a Python object: TypeError for another object, or for one made by
// Chain.__new__ alone and never built.
bool IsBuiltChain(pybind11::handle self);
const PythonChain& BuiltChain(pybind11::handle self);
// Builds the Chain behind `self` once: TypeError when it is built already (a chain never changes).
void BuildChainOnce(pybind11::handle self, const std::function<std::unique_ptr<PythonChain>()>& build);

// first_passage(price, n, region, initial): the law P(T = k), k = 1..n (a float64 array), or with
// as_frame a DataFrame of step, probability, cumulative (and its attrs later and never).
pybind11::object FirstPassage(const analysis::CellChain& chain, pybind11::handle price, pybind11::handle n,
                              pybind11::handle region, double initial, bool asFrame);
// passage_by(price, n, region, initial, threads): a dict with cumulative P(T <= n) and never
// P(T = inf), the squarings on `threads` threads (None: every core, one inside a task of a sweep).
pybind11::dict PassageBy(const analysis::CellChain& chain, pybind11::handle price, pybind11::handle n,
                         pybind11::handle region, double initial, pybind11::handle threads);
// passage_quantiles(price, levels, region, initial, threads): a dict level -> step, None where not
// reached by 1e12 steps; threads as for passage_by.
pybind11::dict PassageQuantiles(const analysis::CellChain& chain, pybind11::handle price, pybind11::handle levels,
                                pybind11::handle region, double initial, pybind11::handle threads);
// stationary(): the chain's stationary law (float64, 200); of a model its target law.
pybind11::array_t<double> Stationary(const analysis::CellChain& chain);
pybind11::array_t<double> ModelStationary(const ModelState& m);
// classes(): a dict of columns cell, class, kind, period, absorbing.
pybind11::dict Classes(const analysis::CellChain& chain);
// pricemaps.assess(prices, KK=20, parts=4, simulate=0, seed=None); with skipMissing each NaN is a
// missing value, skipped and counted (missing), a gap no transition crosses.
pybind11::dict Assess(pybind11::handle prices, pybind11::handle KK, pybind11::handle parts,
                      pybind11::handle simulate, pybind11::handle seed, bool skipMissing);

}  // namespace pricemaps::python
