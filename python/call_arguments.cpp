#include "python/call_arguments.h"

#include <cmath>
#include <limits>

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

// The text of a number for a message: the shortest exact form of a float, the digits of an int.
std::string NumberText(py::handle value) {
  if (py::isinstance<py::float_>(value)) return ShortestNumberText(value.cast<double>());
  return py::str(value).cast<std::string>();
}

}  // namespace

std::string FileName(const char* command, py::handle path) {
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  std::string name = encoded.cast<std::string>();
  if (name.empty()) throw py::value_error(std::string(command) + ": the file name is empty");
  if (name.find('\0') != std::string::npos) {
    throw py::value_error(std::string(command) + ": the file name holds a NUL character");
  }
  return name;
}

std::uint64_t Steps(const char* command, py::handle steps) {
  bool whole = false;
  double value = 0;
  if (IsNumber(steps)) {
    try {
      value = ToDouble(steps);
      whole = value >= 0 && value == std::floor(value) && value <= kMostSteps;
    } catch (const py::error_already_set&) {
      whole = false;  // an int too large for a float
    }
  }
  if (!whole) {
    throw py::value_error(std::string(command) +
                          ": the number of steps must be a whole number from 0 to 1e12, not '" +
                          (IsNumber(steps) ? NumberText(steps) : py::repr(steps).cast<std::string>()) + "'");
  }
  return static_cast<std::uint64_t>(value);
}

double InitialPrice(const ModelState& m, py::handle initial) {
  if (initial.is_none()) return m.KK / 2;
  double price = std::numeric_limits<double>::quiet_NaN();
  if (IsNumber(initial)) {
    try {
      price = ToDouble(initial);
    } catch (const py::error_already_set&) {
    }
  }
  if (!std::isfinite(price)) {
    throw py::value_error("--initial " + py::str(initial).cast<std::string>() +
                          ": the price must be a finite decimal number");
  }
  // Outside [0, KK] a path has no meaning: below 0 it leaves the maps' domain, above KK it never
  // moves.
  if (!(price >= 0 && price <= m.KK)) {
    throw py::value_error("--initial " + NumberText(initial) + ": the price must lie from 0 to KK (" +
                          ShortestNumberText(m.KK) + ")");
  }
  return price;
}

std::uint64_t Seed(py::handle seed) {
  if (py::isinstance<py::int_>(seed) && !py::isinstance<py::bool_>(seed)) {
    try {
      return seed.cast<std::uint64_t>();
    } catch (const py::cast_error&) {
      // negative or beyond 64 bits: refused below
    }
  }
  throw py::value_error("--seed " + py::str(seed).cast<std::string>() +
                        ": the seed must be a whole number from 0 to 18446744073709551615");
}

std::string SettingText(py::handle value) {
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (IsNumber(value)) {
    try {
      const double number = ToDouble(value);
      if (std::isfinite(number)) return ShortestNumberText(number);
    } catch (const py::error_already_set&) {
    }
  }
  return py::str(value).cast<std::string>();
}

double MapPoint(double x) {
  if (!(x >= 0 && x <= 1)) {
    throw py::value_error("maps: the point '" + ShortestNumberText(x) + "' is not a number from 0 to 1");
  }
  return x;
}

}  // namespace pricemaps::python
