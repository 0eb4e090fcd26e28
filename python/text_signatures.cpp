#include "python/text_signatures.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The parameters between the parentheses of a docstring's first line "name(...)...", when it
// starts so.
std::optional<std::string> CallParameters(const char* doc) {
  const char* p = doc;
  if (!(std::isalpha(static_cast<unsigned char>(*p)) || *p == '_')) return std::nullopt;
  while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
  if (*p != '(') return std::nullopt;
  const char* close = std::strchr(p, ')');
  const char* newline = std::strchr(p, '\n');
  if (close == nullptr || (newline != nullptr && newline < close)) return std::nullopt;
  return std::string(p + 1, close);
}

void AddTextSignature(py::handle function, bool method) {
  PyObject* object = function.ptr();
  if (PyInstanceMethod_Check(object)) object = PyInstanceMethod_GET_FUNCTION(object);
  if (Py_IS_TYPE(object, &PyStaticMethod_Type)) return;  // a static method: reached through the class
  if (!PyCFunction_Check(object)) return;
  PyMethodDef* definition = reinterpret_cast<PyCFunctionObject*>(object)->m_ml;
  const char* doc = definition->ml_doc;
  if (doc == nullptr || std::strstr(doc, "\n--\n\n") != nullptr) return;
  const std::optional<std::string> parameters = CallParameters(doc);
  if (!parameters) return;
  std::string self = method ? (parameters->empty() ? "self" : "self, ") : "";
  const std::string withSignature = std::string(definition->ml_name) + "(" + self + *parameters + ")\n--\n\n" + doc;
  // pybind11 owns the docstring as a malloc'd copy, which it frees with the function.
  char* replacement = static_cast<char*>(std::malloc(withSignature.size() + 1));
  if (replacement == nullptr) throw std::bad_alloc();
  std::memcpy(replacement, withSignature.c_str(), withSignature.size() + 1);
  const char* original = definition->ml_doc;
  definition->ml_doc = replacement;
  // A first line that is no Python signature (a default that is an expression, say) keeps its
  // docstring as it was: inspect.signature would fail on it.
  try {
    py::module_::import("inspect").attr("signature")(function);
  } catch (const py::error_already_set&) {
    definition->ml_doc = original;
    std::free(replacement);
    return;
  }
  std::free(const_cast<char*>(original));
}

}  // namespace

void AddTextSignatures(py::handle owner) {
  const bool isClass = PyType_Check(owner.ptr());
  const py::dict members = owner.attr("__dict__");
  for (const auto& [name, member] : members) {
    if (isClass && PyObject_TypeCheck(member.ptr(), &PyStaticMethod_Type)) {
      // A static method: its function without self.
      AddTextSignature(owner.attr(name), false);
    } else {
      AddTextSignature(member, isClass);
    }
  }
}

}  // namespace pricemaps::python
