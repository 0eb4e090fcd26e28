#pragma once
// Signatures that inspect.signature and help() read. pybind11's own signatures name the C++ types
// of the arguments (handle, kwargs), so the module turns them off and starts each docstring with
// the call as a user writes it: "path(n, initial=None) -> numpy.ndarray[float64]". From that first
// line this gives each function the text signature that CPython reads from a builtin's docstring
// ("path(self, n, initial=None)\n--\n\n" before the docstring), so that inspect.signature,
// help() and editors see the keyword names of the stubs.

#include <pybind11/pybind11.h>

namespace pricemaps::python {

// Adds the text signature to every function of `owner` (a class: its methods, with self; a
// module: its functions) whose docstring starts with its call; other docstrings are left alone.
void AddTextSignatures(pybind11::handle owner);

}  // namespace pricemaps::python
