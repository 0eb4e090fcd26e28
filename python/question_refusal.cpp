/*
 * Throws a C++ exception that pybind11 turns into ValueError at the binding.
 */
#include "python/question_refusal.h"

#include <pybind11/pybind11.h>

namespace pricemaps::python {

void RaiseRefusal(const std::string& command, const analysis::Refusal& refusal) {
  std::string message = command + ": ";
  // Tests presence, not value: row 0 is named too.
  if (refusal.price) message += "index " + std::to_string(*refusal.price) + ": ";
  throw pybind11::value_error(message + refusal.text);
}

}  // namespace pricemaps::python
