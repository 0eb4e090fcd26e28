#include "python/signatures.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The record pybind11 keeps of a function it bound, or null for any other object.
py::detail::function_record* RecordOf(py::handle value) {
  const py::handle function = py::detail::get_function(value);
  if (!function || !PyCFunction_Check(function.ptr())) return nullptr;
  PyObject* self = PyCFunction_GET_SELF(function.ptr());
  if (self == nullptr || !py::isinstance<py::capsule>(self)) return nullptr;
  const auto capsule = py::reinterpret_borrow<py::capsule>(self);
  if (!py::detail::is_function_record_capsule(capsule)) return nullptr;
  return capsule.get_pointer<py::detail::function_record>();
}

// The name after "**" on the first line of a docstring, else "kwargs".
std::string KeywordsName(const char* doc) {
  const std::string text = doc == nullptr ? "" : doc;
  const std::string firstLine = text.substr(0, text.find('\n'));
  const std::size_t stars = firstLine.find("**");
  std::string name;
  if (stars != std::string::npos) {
    for (std::size_t k = stars + 2; k < firstLine.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(firstLine[k]);
      if (!std::isalnum(c) && c != '_') break;
      name += firstLine[k];
    }
  }
  return name.empty() ? "kwargs" : name;
}

// The parameters of a bound function as a signature writes them: "self, n, initial=None, *, region='cell'".
std::vector<std::string> Parameters(const py::detail::function_record& record, const char* doc) {
  std::vector<std::string> parameters;
  const std::size_t named = record.nargs - record.has_args - record.has_kwargs;
  for (std::size_t k = 0; k <= named; ++k) {
    // *args, or a bare * before the first keyword-only parameter, stands where the positional ones end.
    if (k == record.nargs_pos) {
      if (record.has_args) {
        parameters.emplace_back("*args");
      } else if (k < named) {
        parameters.emplace_back("*");
      }
    }
    if (k == named) break;
    const py::detail::argument_record* argument = k < record.args.size() ? &record.args[k] : nullptr;
    std::string parameter;
    if (argument != nullptr && argument->name != nullptr && argument->name[0] != '\0') {
      parameter = argument->name;
    } else if (k == 0 && record.is_method) {
      parameter = "self";
    } else {
      parameter = "arg" + std::to_string(k);
    }
    if (argument != nullptr && argument->descr != nullptr) {
      // A default whose repr is no Python literal ("<object at ...>") is shown as one that is given.
      parameter += argument->descr[0] == '<' ? std::string("=...") : std::string("=") + argument->descr;
    }
    parameters.push_back(parameter);
    if (record.nargs_pos_only > 0 && k + 1 == record.nargs_pos_only) parameters.emplace_back("/");
  }
  if (record.has_kwargs) parameters.push_back("**" + KeywordsName(doc));
  return parameters;
}

std::string Joined(const std::vector<std::string>& parameters, std::size_t from) {
  std::string text;
  for (std::size_t k = from; k < parameters.size(); ++k) {
    if (!text.empty()) text += ", ";
    text += parameters[k];
  }
  return text;
}

// The head that makes a docstring a signature too: "name(parameters)\n--\n\n".
std::string SignatureHead(const char* name, const std::string& parameters) {
  return std::string(name) + "(" + parameters + ")\n--\n\n";
}

class Signer {
 public:
  // A function bound once (no overloads) gets its signature before its docstring; a function
  // reached twice (under two names) gets it once.
  void SignFunction(py::handle value) {
    py::detail::function_record* record = RecordOf(value);
    if (record == nullptr || record->next != nullptr || record->def == nullptr) return;
    PyMethodDef* method = record->def;
    if (!signed_.insert(method).second) return;
    const std::string doc = method->ml_doc == nullptr ? "" : method->ml_doc;
    const std::string head = SignatureHead(method->ml_name, Joined(Parameters(*record, method->ml_doc), 0));
    // pybind11 owns the text as one of strdup's, and frees it with the function.
    char* text = strdup((head + doc).c_str());
    if (text == nullptr) throw std::bad_alloc();
    std::free(const_cast<char*>(method->ml_doc));
    method->ml_doc = text;
  }

  // Every method of a bound class, and the class itself the parameters of its __init__ without self.
  void SignClass(py::handle cls) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
    const py::dict members = py::reinterpret_borrow<py::dict>(type->tp_dict);
    for (const auto& [name, member] : members) {
      if (py::isinstance<py::staticmethod>(member)) {
        SignFunction(member.attr("__func__"));
      } else {
        SignFunction(member);
      }
    }
    py::detail::function_record* init = RecordOf(members.contains("__init__") ? members["__init__"] : py::object());
    if (init == nullptr || init->next != nullptr) return;
    std::string name = type->tp_name;
    name = name.substr(name.rfind('.') + 1);
    const std::string text =
        SignatureHead(name.c_str(), Joined(Parameters(*init, init->def->ml_doc), 1)) + (type->tp_doc ? type->tp_doc : "");
    // The type's docstring is Python's to free, with PyObject_Free; its __doc__ stays as it was.
    auto* doc = static_cast<char*>(PyObject_Malloc(text.size() + 1));
    if (doc == nullptr) throw std::bad_alloc();
    std::memcpy(doc, text.c_str(), text.size() + 1);
    PyObject_Free(const_cast<char*>(type->tp_doc));
    type->tp_doc = doc;
  }

 private:
  std::set<PyMethodDef*> signed_;
};

}  // namespace

void GiveSignatures(py::module_& module) {
  Signer signer;
  for (const auto& [name, value] : py::reinterpret_borrow<py::dict>(module.attr("__dict__"))) {
    if (PyType_Check(value.ptr()) && py::detail::get_type_info(reinterpret_cast<PyTypeObject*>(value.ptr())) != nullptr) {
      signer.SignClass(value);
    } else {
      signer.SignFunction(value);
    }
  }
}

}  // namespace pricemaps::python
