#pragma once
// Real signatures for the module's compiled calls. inspect.signature and help() read the signature
// of a builtin function from the head of its docstring, "name(a, b=1)\n--\n\n", and of a builtin
// class from the head of its type's docstring; pybind11 writes neither. GiveSignatures writes both
// for every function, method and class the module binds, from the names, defaults and kinds of
// the binding's own argument list (py::arg, py::kw_only, py::pos_only, py::args, py::kwargs), so
// that the signature a user sees is the one the call keeps, and a new call has one with no work.
//
// pybind11 keeps no name for a py::kwargs argument: it is the one the docstring's first line gives
// ("load(path, **settings) -> Model"), and "kwargs" when that line names none.

#include <pybind11/pybind11.h>

namespace pricemaps::python {

// Call once, after everything of the module is bound.
void GiveSignatures(pybind11::module_& module);

}  // namespace pricemaps::python
