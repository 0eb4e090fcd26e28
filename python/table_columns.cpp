/*
 * Computes two results for Python afresh on each call, as new objects rather than views of the
 * model. Both bindings go through BuiltModel, so a Model whose __init__ never ran raises TypeError
 * before any work starts.
 */
#include "python/table_columns.h"

#include <pybind11/numpy.h>

#include <vector>

#include "analysis/check_figures.h"
#include "model/target_distribution.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

py::array_t<double> TargetDensity(const ModelState& m) {
  py::array_t<double> density(NN);
  double* out = density.mutable_data();
  // Cells count from 1 and the array from 0: cell 1 ends at priceStep and fills out[0].
  for (int i = 1; i <= NN; ++i) out[i - 1] = LognormalDensity(m, m.priceStep * i);
  return density;
}

py::list CheckVerdict(const ModelState& m) {
  std::vector<analysis::CheckFigure> figures;
  {
    // Only C++ data is touched in this block; the lock must be held again before the list and
    // tuples below are made.
    WithoutInterpreterLock unlocked;
    figures = analysis::CheckConstruction(m);
  }
  py::list verdict;
  for (const analysis::CheckFigure& figure : figures) {
    using Rule = analysis::CheckFigure::Rule;
    const char* rule = figure.rule == Rule::AtMost ? "at most" : figure.rule == Rule::AtLeast ? "at least" : "finite";
    verdict.append(py::make_tuple(figure.name, figure.value, figure.Passes(), rule, figure.bound));
  }
  return verdict;
}

}  // namespace

void RegisterTableColumns(py::class_<PythonModel>& model) {
  model.def(
      "_target_density", [](py::handle self) { return TargetDensity(BuiltModel(self).State()); },
      "The lognormal density at each cell's upper end, the density column of pricemaps-batch target.");
  model.def(
      "_check_verdict", [](py::handle self) { return CheckVerdict(BuiltModel(self).State()); },
      "Each figure of check as (name, value, passes, rule, bound), rule 'at most', 'at least' or 'finite'.");
}

}  // namespace pricemaps::python
