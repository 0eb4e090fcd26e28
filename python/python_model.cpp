#include "python/python_model.h"

#include <cstdint>
#include <vector>

#include "analysis/check_figures.h"
#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "maps/visit_count.h"
#include "model/density_fit.h"
#include "python/call_arguments.h"
#include "python/interrupt_check.h"
#include "runfile/file_numbers.h"
#include "runfile/run_file.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// A run looks at pending signals this often (a few milliseconds of steps).
constexpr std::uint64_t kInterruptInterval = 65536;

}  // namespace

PythonModel::PythonModel() : m_(std::make_unique<ModelState>()) { SetStartValues(*m_); }

PythonModel::PythonModel(const py::kwargs& settings) : PythonModel() {
  ApplySettings(settings);
  Build();
}

std::unique_ptr<PythonModel> PythonModel::Load(py::handle path, const py::kwargs& settings) {
  std::unique_ptr<PythonModel> model(new PythonModel());
  model->m_->fileName = FileName("load", path);
  Outcome read;
  {
    py::gil_scoped_release unlocked;
    read = ReadRunInputs(*model->m_);
  }
  if (!read) {
    // A Ctrl+C that broke off a read waiting on a pipe or terminal stops the load as such.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    PyErr_SetString(PyExc_OSError, read.reason.c_str());
    throw py::error_already_set();
  }
  model->ApplySettings(settings);
  model->Build();
  return model;
}

void PythonModel::ApplySettings(const py::kwargs& settings) {
  for (const auto& [key, value] : settings) {
    const std::string name = key.cast<std::string>();
    if (name == "seed") {
      m_->random = RandomSource(Seed(value));
      continue;
    }
    ApplyKeywordSetting(*m_, name, value);
  }
}

void PythonModel::Build() {
  // The build of the lognormal window's "Continue", which refuses the same laws.
  BuildUsableLaw(*m_);
  py::gil_scoped_release unlocked;
  RebuildModel(*m_);
}

py::tuple PythonModel::Maps(py::handle points) const {
  // NumPy's own conversion, with its own message for what is no number.
  const py::array_t<double, py::array::c_style> x =
      py::module_::import("numpy").attr("asarray")(points, py::arg("dtype") = "float64");
  std::vector<py::ssize_t> shape(x.shape(), x.shape() + x.ndim());
  py::array_t<double> up(shape);
  py::array_t<double> down(shape);
  const double* in = x.data();
  double* upOut = up.mutable_data();
  double* downOut = down.mutable_data();
  const py::ssize_t count = x.size();
  for (py::ssize_t k = 0; k < count; ++k) MapPoint(in[k]);
  {
    py::gil_scoped_release unlocked;
    for (py::ssize_t k = 0; k < count; ++k) {
      upOut[k] = UpMap(*m_, in[k]);
      downOut[k] = DownMap(*m_, in[k]);
    }
  }
  return py::make_tuple(up, down);
}

py::array_t<double> PythonModel::Path(py::handle steps, py::handle initial) {
  const std::uint64_t n = Steps("path", steps);
  const double start = InitialPrice(*m_, initial);
  py::array_t<double> prices(static_cast<py::ssize_t>(n + 1));
  double* price = prices.mutable_data();
  InterruptCheck interrupt;
  {
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    ModelState& m = *m_;
    const RandomSource before = m.random;
    double x = StartPoint(m, start);
    price[0] = m.KK * x;
    for (std::uint64_t step = 1; step <= n; ++step) {
      x = RandomStep(m, x);
      price[step] = m.KK * x;
      if (step % kInterruptInterval == 0 && interrupt()) break;
    }
    if (interrupt.Interrupted()) m.random = before;
  }
  interrupt.RaiseIfInterrupted();
  return prices;
}

Table<double, 1, NN> PythonModel::CountVisitsInterruptibly(std::uint64_t n, py::handle initial) {
  const double start = InitialPrice(*m_, initial);
  Table<double, 1, NN> counts;
  InterruptCheck interrupt;
  {
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    const RandomSource before = m_->random;
    if (!CountVisits(*m_, start, n, counts, std::ref(interrupt))) m_->random = before;
  }
  interrupt.RaiseIfInterrupted();
  return counts;
}

py::array_t<std::int64_t> PythonModel::Density(py::handle steps, py::handle initial) {
  const Table<double, 1, NN> counts = CountVisitsInterruptibly(Steps("density", steps), initial);
  py::array_t<std::int64_t> result(NN);
  std::int64_t* out = result.mutable_data();
  for (int i = 1; i <= NN; ++i) out[i - 1] = static_cast<std::int64_t>(counts(i));
  return result;
}

py::dict PythonModel::Fit(py::handle steps, py::handle initial) {
  const Table<double, 1, NN> counts = CountVisitsInterruptibly(FitSteps(steps), initial);
  const DensityFit fit = MeasureDensityFit(*m_, counts);
  py::dict result;
  result["steps"] = static_cast<std::int64_t>(fit.steps);
  result["total_variation"] = fit.totalVariation;
  result["kolmogorov"] = fit.kolmogorov;
  result["largest_cell_difference"] = fit.largestCellDifference;
  return result;
}

py::dict PythonModel::Check() const {
  std::vector<analysis::CheckFigure> figures;
  {
    py::gil_scoped_release unlocked;
    figures = analysis::CheckConstruction(*m_);
  }
  py::dict result;
  for (const analysis::CheckFigure& figure : figures) result[py::str(figure.name)] = figure.value;
  return result;
}

void PythonModel::Save(py::handle path, py::handle steps, py::handle initial) {
  const std::string file = FileName("save", path);
  const std::uint64_t n = Steps("save", steps);
  const double start = InitialPrice(*m_, initial);
  InterruptCheck interrupt;
  Outcome saved;
  {
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    ModelState& m = *m_;
    m.initialValue = start;
    m.saveCount = static_cast<double>(n);
    m.fileName = file;
    // A save that does not complete removes its temporary file and puts the sequence back.
    saved = WriteRunFile(m, [&](double) { return !interrupt(); });
  }
  interrupt.RaiseIfInterrupted();
  if (!saved) {
    PyErr_SetString(PyExc_OSError, saved.reason.c_str());
    throw py::error_already_set();
  }
}

void PythonModel::Reseed(py::handle seed) {
  const std::uint64_t value = Seed(seed);
  py::gil_scoped_release unlocked;
  std::lock_guard<std::mutex> turn(busy_);
  m_->random = RandomSource(value);
}

py::dict PythonModel::Settings() const {
  const ModelState& m = *m_;
  py::dict result;
  result["mu"] = m.mu;
  result["sigma"] = m.sigma;
  result["KK"] = m.KK;
  result["s"] = m.s;
  py::list c;
  py::list d;
  for (int i = 1; i <= m.s; ++i) {
    c.append(m.c(i));
    d.append(m.d(i));
  }
  result["c"] = c;
  result["d"] = d;
  result["alpha"] = m.alpha;
  return result;
}

std::string PythonModel::Repr() const {
  const ModelState& m = *m_;
  return "pricemaps.Model(mu=" + ShortestNumberText(m.mu) + ", sigma=" + ShortestNumberText(m.sigma) +
         ", KK=" + ShortestNumberText(m.KK) + ", s=" + std::to_string(m.s) +
         ", alpha=" + ShortestNumberText(m.alpha) + ")";
}

}  // namespace pricemaps::python
