#include "python/table_views.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

py::array ReadOnly(py::array array) {
  array.attr("flags").attr("writeable") = false;
  return array;
}

}  // namespace

py::array TableView(const Table<double, 1, NN>& table, py::handle owner) {
  // The table's cells lie one after the other from cell 1 on.
  return ReadOnly(py::array_t<double>({NN}, {sizeof(double)}, &table(1), owner));
}

py::array GridView(const Grid<double, NN, NN>& grid, py::handle owner) {
  // The grid keeps its rows one after the other, each row's columns one after the other.
  return ReadOnly(py::array_t<double>({NN, NN}, {NN * sizeof(double), sizeof(double)}, &grid(1, 1), owner));
}

py::object SplitRecords(const ModelState& m) {
  const py::module_ numpy = py::module_::import("numpy");
  py::list fields;
  for (const char* name : {"upMass", "downMass", "probUp", "probDown"}) fields.append(py::make_tuple(name, "f8"));
  py::array records = numpy.attr("empty")(NN, py::arg("dtype") = fields);
  // Filled through a plain (200, 4) view of the same memory.
  py::array_t<double> plain = records.attr("view")(numpy.attr("float64")).attr("reshape")(NN, 4);
  auto cells = plain.mutable_unchecked<2>();
  for (int i = 1; i <= NN; ++i) {
    cells(i - 1, 0) = m.upMass(i);
    cells(i - 1, 1) = m.downMass(i);
    cells(i - 1, 2) = m.probUp(i);
    cells(i - 1, 3) = m.probDown(i);
  }
  py::object recarray = records.attr("view")(numpy.attr("recarray"));
  recarray.attr("flags").attr("writeable") = false;
  return recarray;
}

}  // namespace pricemaps::python
