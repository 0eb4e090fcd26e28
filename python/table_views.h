#pragma once
// The model's tables as read-only NumPy arrays over the model's own storage: no copy is made, and
// the array keeps the Python model object alive for as long as it is used.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "model/model_state.h"

namespace pricemaps::python {

// The 200 values of a table of the cells 1..200, at positions 0..199.
pybind11::array TableView(const Table<double, 1, NN>& table, pybind11::handle owner);

// A 200 x 200 matrix: row k - 1, column j - 1 holds entry (k, j).
pybind11::array GridView(const Grid<double, NN, NN>& grid, pybind11::handle owner);

// upMass, downMass, probUp and probDown of each state as one read-only record array with those
// four fields (one copy: the four tables lie apart in the model).
pybind11::object SplitRecords(const ModelState& m);

}  // namespace pricemaps::python
