#include "python/call_arguments.h"

#include <cmath>

#include "model/input_rules.h"
#include "model/named_setting.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The value of a number as a double; an int too large for one raises OverflowError.
double ToDouble(py::handle value) {
  const double number = PyFloat_AsDouble(value.ptr());
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

// A value as a refusal shows it after its keyword: a number as ValueText gives it, anything else
// as repr() does (initial='abc').
std::string ArgumentText(py::handle value) {
  return IsNumber(value) ? ValueText(value) : py::repr(value).cast<std::string>();
}

}  // namespace

bool IsNumber(py::handle value) {
  return !py::isinstance<py::bool_>(value) && !py::isinstance<py::str>(value) &&
         (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
          py::hasattr(value, "__float__"));
}

void RefuseNumberArgument(const char* keyword, py::handle value, const std::string& reason) {
  const std::string message = std::string(keyword) + "=" + ArgumentText(value) + ": " + reason;
  if (!IsNumber(value)) throw py::type_error(message);
  throw py::value_error(message);
}

std::optional<double> FiniteNumber(py::handle value) {
  if (!IsNumber(value)) return std::nullopt;
  try {
    const double number = ToDouble(value);
    if (std::isfinite(number)) return number;
  } catch (const py::error_already_set&) {
    // an int too large for a double
  }
  return std::nullopt;
}

std::string ValueText(py::handle value) {
  if (py::isinstance<py::float_>(value)) return ShortestNumberText(value.cast<double>());
  return py::str(value).cast<std::string>();
}

std::string FileName(const char* keyword, py::handle path) {
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  std::string name = encoded.cast<std::string>();
  if (const Outcome checked = CheckFileName(name); !checked) {
    throw py::value_error(std::string(keyword) + "=" + py::repr(path).cast<std::string>() + ": " + checked.reason);
  }
  return name;
}

std::uint64_t Steps(const char* keyword, py::handle steps, int least) {
  const std::optional<double> value = FiniteNumber(steps);
  if (const Outcome checked = CheckSteps(value, least, ArgumentText(steps)); !checked) {
    RefuseNumberArgument(keyword, steps, checked.reason);
  }
  return static_cast<std::uint64_t>(*value);
}

std::uint64_t FitSteps(py::handle steps) {
  const std::uint64_t n = Steps("n", steps);
  if (const Outcome measured = CheckFitSteps(n); !measured) RefuseNumberArgument("n", steps, measured.reason);
  return n;
}

int Chains(py::handle chains) {
  const std::optional<double> value = FiniteNumber(chains);
  if (const Outcome checked = CheckChains(value, ArgumentText(chains)); !checked) {
    RefuseNumberArgument("chains", chains, checked.reason);
  }
  return static_cast<int>(*value);
}

int Threads(py::handle threads) {
  if (threads.is_none()) return 0;
  const std::optional<double> value = FiniteNumber(threads);
  if (const Outcome checked = CheckThreads(value, ArgumentText(threads)); !checked) {
    RefuseNumberArgument("threads", threads, checked.reason);
  }
  return static_cast<int>(*value);
}

double InitialPrice(const ModelState& m, py::handle initial) {
  if (initial.is_none()) return m.KK / 2;
  const std::optional<double> price = FiniteNumber(initial);
  // Outside [0, KK] a path has no meaning: below 0 it leaves the maps' domain, above KK it never
  // moves. The rules and their words are the batch tool's --initial.
  Outcome checked = CheckStartIsNumber(price);
  if (checked) checked = CheckStartWithinRange(m, *price);
  if (!checked) RefuseNumberArgument("initial", initial, checked.reason);
  return *price;
}

std::uint64_t Seed(py::handle seed) {
  // Any whole number of Python's or NumPy's (what has __index__), but not a bool, judged by its
  // decimal digits as the batch tool's --seed judges them.
  std::string digits;
  bool whole = false;
  if (!py::isinstance<py::bool_>(seed) && py::hasattr(seed, "__index__")) {
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(seed.ptr()));
    if (!index) {
      PyErr_Clear();  // an __index__ that fails: refused below
    } else {
      digits = py::str(index).cast<std::string>();
      whole = true;
    }
  }
  const Outcome checked = CheckSeed(digits);
  if (!checked) {
    const std::string message = "seed=" + (whole ? digits : py::repr(seed).cast<std::string>()) + ": " + checked.reason;
    if (!whole) throw py::type_error(message);
    throw py::value_error(message);
  }
  return SeedOf(digits);
}

std::string SettingText(py::handle value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (const std::optional<double> number = FiniteNumber(value)) return ShortestNumberText(*number);
  return py::str(value).cast<std::string>();
}

void ApplyKeywordSetting(ModelState& m, const std::string& name, py::handle value) {
  if (Outcome applied = ApplyNamedSetting(m, name + "=" + SettingText(value)); !applied) {
    if (!IsNumber(value) && !py::isinstance<py::str>(value)) throw py::type_error(applied.reason);
    throw py::value_error(applied.reason);
  }
}

void BuildUsableLaw(ModelState& m) {
  const Outcome law = BuildUsableTargetDistribution(m);
  if (!law) throw py::value_error("the target law cannot be built: " + law.reason);
  // A cell law far from the lognormal law it names is used as built, as the batch tool warns.
  if (!law.reason.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, law.reason.c_str(), 2) != 0) {
    throw py::error_already_set();
  }
}

double MapPoint(double x) {
  const std::optional<double> point = std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
  if (const Outcome checked = CheckMapPoint(point, ShortestNumberText(x)); !checked) {
    throw py::value_error("points: " + checked.reason);
  }
  return x;
}

}  // namespace pricemaps::python
