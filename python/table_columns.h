#pragma once
// What the package's Python layer reads besides the module's public calls to give the batch
// tool's tables and the model's summary: the target table's density column and the check's
// figures with their tolerances. Bound as private methods of Model.

#include <pybind11/pybind11.h>

#include "python/python_model.h"

namespace pricemaps::python {

// Model._target_density(): the lognormal density at each cell's upper end, as the target
// table of pricemaps-batch target has it; Model._check_verdict(): a list of (name, value,
// passes, rule, bound) for each figure of check, rule one of "at most", "at least", "finite".
void RegisterTableColumns(pybind11::class_<PythonModel>& model);

}  // namespace pricemaps::python
