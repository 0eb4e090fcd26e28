#include "python/call_arguments.h"

#include <cmath>

#include "model/input_rules.h"
#include "model/named_setting.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The most steps a run takes: the batch tool's bound.
constexpr double kMostSteps = 1e12;

bool IsNumber(py::handle value) {
  return !py::isinstance<py::bool_>(value) && !py::isinstance<py::str>(value) &&
         (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
          py::hasattr(value, "__float__"));
}

// The value of a number as a double; an int too large for one raises OverflowError.
double ToDouble(py::handle value) {
  const double number = PyFloat_AsDouble(value.ptr());
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

}  // namespace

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

std::string FileName(const char* command, py::handle path) {
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  std::string name = encoded.cast<std::string>();
  if (name.empty()) throw py::value_error(std::string(command) + ": the file name is empty");
  if (name.find('\0') != std::string::npos) {
    throw py::value_error(std::string(command) + ": the file name holds a NUL character");
  }
  return name;
}

std::uint64_t Steps(const char* command, py::handle steps, int least) {
  const std::optional<double> value = FiniteNumber(steps);
  if (!value || *value < least || *value != std::floor(*value) || *value > kMostSteps) {
    throw py::value_error(std::string(command) + ": the number of steps must be a whole number from " +
                          std::to_string(least) + " to 1e12, not '" +
                          (IsNumber(steps) ? ValueText(steps) : py::repr(steps).cast<std::string>()) + "'");
  }
  return static_cast<std::uint64_t>(*value);
}

double InitialPrice(const ModelState& m, py::handle initial) {
  if (initial.is_none()) return m.KK / 2;
  const std::optional<double> price = FiniteNumber(initial);
  if (!price) {
    throw py::value_error("--initial " + ValueText(initial) + ": the price must be a finite decimal number");
  }
  // Outside [0, KK] a path has no meaning: below 0 it leaves the maps' domain, above KK it never
  // moves. The rule and its words are the batch tool's --initial.
  if (const Outcome within = CheckStartWithinRange(m, *price); !within) {
    throw py::value_error("--initial " + ValueText(initial) + ": " + within.reason);
  }
  return *price;
}

std::uint64_t Seed(py::handle seed) {
  // Any whole number of Python's or NumPy's (what has __index__), but not a bool.
  if (!py::isinstance<py::bool_>(seed) && py::hasattr(seed, "__index__")) {
    try {
      const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(seed.ptr()));
      if (!whole) throw py::error_already_set();
      return whole.cast<std::uint64_t>();
    } catch (const py::error_already_set&) {
    } catch (const py::cast_error&) {
      // negative or beyond 64 bits: refused below
    }
  }
  throw py::value_error("--seed " + py::str(seed).cast<std::string>() +
                        ": the seed must be a whole number from 0 to 18446744073709551615");
}

std::string SettingText(py::handle value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (const std::optional<double> number = FiniteNumber(value)) return ShortestNumberText(*number);
  return py::str(value).cast<std::string>();
}

void ApplyKeywordSetting(ModelState& m, const std::string& name, py::handle value) {
  if (Outcome applied = ApplyNamedSetting(m, name + "=" + SettingText(value)); !applied) {
    throw py::value_error("--set " + applied.reason);
  }
}

void BuildUsableLaw(ModelState& m) {
  if (Outcome law = BuildUsableTargetDistribution(m); !law) {
    throw py::value_error("the target law cannot be built: " + law.reason);
  }
}

double MapPoint(double x) {
  if (!(x >= 0 && x <= 1)) {
    throw py::value_error("maps: the point '" + ShortestNumberText(x) + "' is not a number from 0 to 1");
  }
  return x;
}

}  // namespace pricemaps::python
