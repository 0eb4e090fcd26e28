/*
 * Builds the model behind a Python object from keyword settings, a run file or a pickle, and runs
 * its questions for Python. Every way in starts from the start values, replaces inputs, and ends
 * in Build, which makes the rest of the state from them. The calls that draw from the model's one
 * random sequence take turns on busy_; an interrupted path or count puts the sequence back where
 * it began. Arguments are converted while the GIL is held, long computations run without it, and
 * Python results are made once it is back.
 */
#include "python/python_model.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/check_figures.h"
#include "analysis/short_chains_warning.h"
#include "maps/independent_chains.h"
#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "maps/visit_count.h"
#include "model/density_fit.h"
#include "model/input_rules.h"
#include "model/named_setting.h"
#include "python/call_arguments.h"
#include "python/interrupt_check.h"
#include "python/without_interpreter_lock.h"
#include "runfile/file_numbers.h"
#include "runfile/run_file.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// A path looks at its stop check this often (a few milliseconds of steps).
constexpr std::uint64_t kInterruptInterval = 65536;

// The inputs of a model, which its build makes everything else from: what a pickle carries.
struct ModelInputs {
  // alpha travels beside alphaFunction because the model keeps both: the single number and one
  // value for each of the NN cells.
  double mu = 0, sigma = 0, KK = 0, alpha = 0;
  int s = 0;
  // c and d hold s values each and alphaFunction NN; FromPickleState insists on exactly these
  // lengths.
  std::vector<double> c, d, alphaFunction;
};

// The model's tables count from 1 and these vectors from 0, so m.c(1) lands in inputs.c[0].
// FromPickleState undoes the shift.
ModelInputs InputsOf(const ModelState& m) {
  ModelInputs inputs{m.mu, m.sigma, m.KK, m.alpha, m.s, {}, {}, {}};
  for (int i = 1; i <= m.s; ++i) {
    inputs.c.push_back(m.c(i));
    inputs.d.push_back(m.d(i));
  }
  for (int i = 1; i <= NN; ++i) inputs.alphaFunction.push_back(m.alphaN(i));
  return inputs;
}

// Makes Python objects, so it must run with the GIL held; PickleState calls it after its unlocked
// block.
py::list NumberList(const std::vector<double>& numbers) {
  py::list list;
  for (const double number : numbers) list.append(number);
  return list;
}

// It never returns, which is what lets the callers below use an optional's value right after the
// test that refuses an empty one.
[[noreturn]] void RefusePickle(PyObject* kind, const std::string& why) {
  PyErr_SetString(kind, ("cannot unpickle pricemaps.Model: " + why).c_str());
  throw py::error_already_set();
}

// A keyword that names no setting is refused as Python refuses an unexpected keyword argument,
// with TypeError, naming the setting meant when one is close ("sgima": "sigma").
void RefuseUnknownSetting(const std::string& name) {
  // The seed is not parsed as a model setting; ApplySettings handles it itself, so it must pass
  // here.
  if (name == "seed") return;
  std::string error;
  // 0 is a value every setting reads, so a name that does not parse with it is no setting's.
  if (ParseNamedSetting(name + "=0", error)) return;
  // The names a mistyped one is compared with: every setting of ParseNamedSetting and seed.
  py::list names;
  for (const char* known : {"mu", "sigma", "KK", "s", "c", "d", "alpha", "seed"}) names.append(known);
  std::string meant;
  // A name that differs only in case is looked for first, because difflib compares case: "kk"
  // shares no character with "KK" and would find nothing there.
  for (const py::handle candidate : names) {
    const std::string text = candidate.cast<std::string>();
    if (py::str(text).attr("lower")().equal(py::str(name).attr("lower")())) meant = text;
  }
  if (meant.empty()) {
    // At most one name comes back, and only with a similarity of 0.6 or more. "sgima" shares 4
    // characters in order with "sigma", which gives 2 * 4 / 10 = 0.8, so sigma is suggested.
    const py::list close = py::module_::import("difflib").attr("get_close_matches")(name, names, 1, 0.6);
    if (!close.empty()) meant = close[0].cast<std::string>();
  }
  throw py::type_error("unknown setting '" + name + "'" +
                       (meant.empty() ? std::string(" (the settings are mu, sigma, KK, s, c, c1..c50, d, d1..d50, alpha and seed)")
                                      : "; did you mean '" + meant + "'?"));
}

// A finite number from a pickle's inputs.
double PickledNumber(const py::dict& inputs, const char* name) {
  // Asked before the lookup, since reading a missing key would raise a KeyError in place of this
  // message.
  if (!inputs.contains(name)) RefusePickle(PyExc_ValueError, std::string("its inputs have no '") + name + "'");
  const std::optional<double> number = FiniteNumber(inputs[name]);
  if (!number) RefusePickle(PyExc_ValueError, std::string("'") + name + "' is no finite number");
  return *number;
}

// A list of exactly `count` finite numbers from a pickle's inputs.
std::vector<double> PickledNumbers(const py::dict& inputs, const char* name, std::size_t count) {
  if (!inputs.contains(name)) RefusePickle(PyExc_ValueError, std::string("its inputs have no '") + name + "'");
  // A str is a sequence to Python too, so it has to be excluded by name to get this message.
  if (!py::isinstance<py::sequence>(inputs[name]) || py::isinstance<py::str>(inputs[name])) {
    RefusePickle(PyExc_ValueError, std::string("'") + name + "' is no list of numbers");
  }
  std::vector<double> numbers;
  for (py::handle item : py::reinterpret_borrow<py::sequence>(inputs[name])) {
    const std::optional<double> number = FiniteNumber(item);
    if (!number) RefusePickle(PyExc_ValueError, std::string("'") + name + "' holds a value that is no finite number");
    numbers.push_back(*number);
  }
  // The exact count matters to the caller, which indexes the result up to count - 1 without a
  // further test.
  if (numbers.size() != count) {
    RefusePickle(PyExc_ValueError, std::string("'") + name + "' holds " + std::to_string(numbers.size()) +
                                       " numbers, not " + std::to_string(count));
  }
  return numbers;
}

}  // namespace

// Leaves the model with start values and nothing built. Load and FromPickleState go on to set
// inputs and must call Build before they hand the model out.
PythonModel::PythonModel() : m_(std::make_unique<ModelState>()) { SetStartValues(*m_); }

PythonModel::PythonModel(const py::kwargs& settings) : PythonModel() {
  ApplySettings(settings);
  Build();
}

// The order decides which value wins: start values first, then the file's inputs, then the
// keywords, and one Build at the end over the result.
std::unique_ptr<PythonModel> PythonModel::Load(py::handle path, const py::kwargs& settings) {
  // A keyword that names no setting is refused before the file is read.
  for (const auto& [key, value] : settings) RefuseUnknownSetting(key.cast<std::string>());
  std::unique_ptr<PythonModel> model(new PythonModel());
  model->m_->fileName = FileName("path", path);
  Outcome read;
  {
    // No turn on busy_ is needed here, since no other thread can reach the model before Load
    // returns it.
    WithoutInterpreterLock unlocked;
    read = ReadRunInputs(*model->m_);
  }
  if (!read) {
    // A Ctrl+C that broke off a read waiting on a pipe or terminal stops the load as such.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    PyErr_SetString(PyExc_OSError, read.reason.c_str());
    throw py::error_already_set();
  }
  // Applied after the read, so that a keyword overrides the value that the file gave.
  model->ApplySettings(settings);
  model->Build();
  return model;
}

// Refuses what the constructor would refuse in its settings and their law, but stops before
// RebuildModel. The model it works on is thrown away.
void PythonModel::CheckSettings(const py::kwargs& settings) {
  PythonModel model;
  model.ApplySettings(settings);
  BuildUsableLaw(*model.m_);
}

// Settings take effect one by one in the order given, so a refusal midway leaves the earlier ones
// applied. The callers here apply them to a model still being made, which the exception discards.
void PythonModel::ApplySettings(const py::kwargs& settings) {
  for (const auto& [key, value] : settings) {
    const std::string name = key.cast<std::string>();
    RefuseUnknownSetting(name);
    if (name == "seed") {
      m_->random = RandomSource(Seed(value));
      continue;
    }
    ApplyKeywordSetting(*m_, name, value);
  }
}

// Needs the inputs in their final state, as RebuildModel works from them. The law is built first,
// so a refused one ends the build before the rebuild starts.
void PythonModel::Build() {
  // The build of the lognormal window's "Continue", which refuses the same laws.
  BuildUsableLaw(*m_);
  WithoutInterpreterLock unlocked;
  RebuildModel(*m_);
}

py::dict PythonModel::PickleState() const {
  ModelInputs inputs;
  std::string random;
  {
    WithoutInterpreterLock unlocked;
    // Inputs and random position are copied in one turn, so the pickle cannot catch the sequence
    // in the middle of another thread's path or count.
    std::lock_guard<std::mutex> turn(busy_);
    inputs = InputsOf(*m_);
    random = m_->random.StateText();
  }
  py::dict pickled;
  pickled["mu"] = inputs.mu;
  pickled["sigma"] = inputs.sigma;
  pickled["KK"] = inputs.KK;
  pickled["s"] = inputs.s;
  pickled["c"] = NumberList(inputs.c);
  pickled["d"] = NumberList(inputs.d);
  pickled["alpha"] = inputs.alpha;
  pickled["alpha_function"] = NumberList(inputs.alphaFunction);
  py::dict state;
  // FromPickleState compares this text for equality, so a pickle loads only where the version is
  // the same.
  state["version"] = PRICEMAPS_VERSION;
  state["inputs"] = pickled;
  state["random"] = random;
  return state;
}

// Checks the outer state first, then each input, then all inputs together, and builds last. A
// refusal at any point discards the half-filled model, so the caller gets a complete one or an
// exception.
std::unique_ptr<PythonModel> PythonModel::FromPickleState(py::handle stateValue) {
  if (!py::isinstance<py::dict>(stateValue)) RefusePickle(PyExc_TypeError, "its state is no dict");
  const py::dict state = py::reinterpret_borrow<py::dict>(stateValue);
  const std::string version =
      state.contains("version") && py::isinstance<py::str>(state["version"]) ? state["version"].cast<std::string>() : "";
  if (version.empty()) RefusePickle(PyExc_ValueError, "it names no pricemaps version");
  if (version != PRICEMAPS_VERSION) {
    RefusePickle(PyExc_ValueError, "it was written by pricemaps " + version + " and this is pricemaps " +
                                       PRICEMAPS_VERSION + "; a model travels only between equal versions "
                                       "(install the same version everywhere it goes)");
  }
  if (!state.contains("inputs") || !py::isinstance<py::dict>(state["inputs"])) {
    RefusePickle(PyExc_ValueError, "it holds no inputs");
  }
  if (!state.contains("random") || !py::isinstance<py::str>(state["random"])) {
    RefusePickle(PyExc_ValueError, "it holds no random sequence");
  }
  const py::dict inputs = py::reinterpret_borrow<py::dict>(state["inputs"]);
  std::unique_ptr<PythonModel> model(new PythonModel());
  ModelState& m = *model->m_;
  m.mu = PickledNumber(inputs, "mu");
  m.sigma = PickledNumber(inputs, "sigma");
  m.KK = PickledNumber(inputs, "KK");
  const double s = PickledNumber(inputs, "s");
  // Must come before the cast and the lists: converting a double outside the range of int is
  // undefined, and s then sets how many numbers c and d must hold.
  if (const Outcome band = CheckS(s, kDesignedSBelow, SFraction::Refused); !band) RefusePickle(PyExc_ValueError, band.reason);
  m.s = static_cast<int>(s);
  const std::vector<double> c = PickledNumbers(inputs, "c", m.s);
  const std::vector<double> d = PickledNumbers(inputs, "d", m.s);
  for (int i = 1; i <= m.s; ++i) {
    m.c(i) = c[i - 1];
    m.d(i) = d[i - 1];
  }
  m.alpha = PickledNumber(inputs, "alpha");
  const std::vector<double> alphaFunction = PickledNumbers(inputs, "alpha_function", NN);
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = alphaFunction[i - 1];
  // What no way in could have accepted is refused by the rules that every way in keeps.
  if (const Outcome kept = CheckRunInputs(m); !kept) RefusePickle(PyExc_ValueError, kept.reason);
  const std::optional<RandomSource> random = RandomSource::FromStateText(state["random"].cast<std::string>());
  if (!random) RefusePickle(PyExc_ValueError, "its random sequence is no position of the model's generator");
  m.random = *random;
  model->Build();
  return model;
}

// Returns two arrays in the shape of the points, so a single number gives two arrays of no
// dimensions, each with one value.
py::tuple PythonModel::Maps(py::handle points) const {
  // NumPy's own conversion, with its own message for what is no number.
  const py::array_t<double, py::array::c_style> x =
      py::module_::import("numpy").attr("asarray")(points, py::arg("dtype") = "float64");
  // The c_style conversion above lays the points out row by row without gaps, as the two results
  // are, so one flat index k names the same point in all three whatever the shape.
  std::vector<py::ssize_t> shape(x.shape(), x.shape() + x.ndim());
  py::array_t<double> up(shape);
  py::array_t<double> down(shape);
  const double* in = x.data();
  double* upOut = up.mutable_data();
  double* downOut = down.mutable_data();
  const py::ssize_t count = x.size();
  // Called for its check alone, its result unused. All points pass through it while the GIL is
  // still held, so a refusal comes before any map is computed.
  for (py::ssize_t k = 0; k < count; ++k) MapPoint(in[k]);
  {
    WithoutInterpreterLock unlocked;
    for (py::ssize_t k = 0; k < count; ++k) {
      upOut[k] = UpMap(*m_, in[k]);
      downOut[k] = DownMap(*m_, in[k]);
    }
  }
  return py::make_tuple(up, down);
}

// Gives n + 1 prices, the start at index 0 and the price after step k at index k. The walk itself
// runs on x, and KK scales each value to a price.
py::array_t<double> PythonModel::Path(py::handle steps, py::handle initial) {
  const std::uint64_t n = Steps("n", steps);
  const double start = InitialPrice(*m_, initial);
  py::array_t<double> prices(static_cast<py::ssize_t>(n + 1));
  double* price = prices.mutable_data();
  InterruptCheck interrupt;
  {
    // The GIL is given up before waiting for busy_, so a thread queued behind a long run does not
    // stop the rest of Python. On leaving, the turn ends first and the GIL is taken back after it.
    WithoutInterpreterLock unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    ModelState& m = *m_;
    const RandomSource before = m.random;
    double x = StartPoint(m, start);
    price[0] = m.KK * x;
    for (std::uint64_t step = 1; step <= n; ++step) {
      x = RandomStep(m, x);
      price[step] = m.KK * x;
      // With n = 200000 the check is made at steps 65536, 131072 and 196608; a path shorter than
      // 65536 steps makes none.
      if (step % kInterruptInterval == 0 && interrupt()) break;
    }
    if (interrupt.Interrupted()) m.random = before;
  }
  // Waits until the GIL is back. When it raises, the partly filled array is dropped and never
  // reaches the caller.
  interrupt.RaiseIfInterrupted();
  return prices;
}

// The shared run of Density and Fit; command only names the caller in the warning text.
Table<double, 1, NN> PythonModel::CountVisitsInterruptibly(const char* command, std::uint64_t n,
                                                           py::handle initial, py::handle chains,
                                                           py::handle threads) {
  const double start = InitialPrice(*m_, initial);
  const int k = Chains(chains);
  const int t = Threads(threads);
  if (const std::string warning = analysis::ShortChainsWarning(*m_, n, k); !warning.empty()) {
    const std::string text = std::string(command) + ": " + warning;
    // A nonzero return means that the warning filters turned the warning into an exception. It is
    // raised before any step is drawn, so the sequence has not moved.
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  Table<double, 1, NN> counts;
  InterruptCheck interrupt;
  {
    WithoutInterpreterLock unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    const RandomSource before = m_->random;
    // std::ref makes the count use this very InterruptCheck and not a copy, so that
    // RaiseIfInterrupted below knows of an interruption. A count that returns false has its draws
    // undone.
    if (!CountVisitsOfChains(*m_, start, n, k, t, counts, std::ref(interrupt))) m_->random = before;
  }
  interrupt.RaiseIfInterrupted();
  return counts;
}

py::array_t<std::int64_t> PythonModel::Density(py::handle steps, py::handle initial, py::handle chains,
                                               py::handle threads) {
  const Table<double, 1, NN> counts =
      CountVisitsInterruptibly("density", Steps("n", steps), initial, chains, threads);
  py::array_t<std::int64_t> result(NN);
  std::int64_t* out = result.mutable_data();
  // The counts are whole numbers kept as doubles, in a table from 1; cell i goes to index i - 1.
  for (int i = 1; i <= NN; ++i) out[i - 1] = static_cast<std::int64_t>(counts(i));
  return result;
}

// Takes its step count through FitSteps, not the Steps that Density uses, and compares the visits
// with the model after the run has given up its turn.
py::dict PythonModel::Fit(py::handle steps, py::handle initial, py::handle chains, py::handle threads) {
  const Table<double, 1, NN> counts = CountVisitsInterruptibly("fit", FitSteps(steps), initial, chains, threads);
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
    WithoutInterpreterLock unlocked;
    figures = analysis::CheckConstruction(*m_);
  }
  py::dict result;
  // A dict keeps the order of insertion, so Python sees the figures in the order CheckConstruction
  // lists them.
  for (const analysis::CheckFigure& figure : figures) result[py::str(figure.name)] = figure.value;
  return result;
}

// All three arguments are converted before the model is touched, so a refused one leaves its
// stored file name, start and step count as they were.
void PythonModel::Save(py::handle path, py::handle steps, py::handle initial) {
  const std::string file = FileName("path", path);
  const std::uint64_t n = Steps("steps", steps);
  const double start = InitialPrice(*m_, initial);
  InterruptCheck interrupt;
  Outcome saved;
  {
    WithoutInterpreterLock unlocked;
    std::lock_guard<std::mutex> turn(busy_);
    ModelState& m = *m_;
    m.initialValue = start;
    m.saveCount = static_cast<double>(n);
    m.fileName = file;
    // A save that does not complete removes its temporary file and puts the sequence back.
    saved = WriteRunFile(m, [&](double) { return !interrupt(); });
  }
  // Asked before the outcome, so that a save broken off by Ctrl+C is reported as the interruption
  // and not as an OSError.
  interrupt.RaiseIfInterrupted();
  if (!saved) {
    PyErr_SetString(PyExc_OSError, saved.reason.c_str());
    throw py::error_already_set();
  }
}

void PythonModel::Reseed(py::handle seed) {
  const std::uint64_t value = Seed(seed);
  WithoutInterpreterLock unlocked;
  std::lock_guard<std::mutex> turn(busy_);
  m_->random = RandomSource(value);
}

// The model takes over only the copy's random position, and only when draw returns true; false or
// an exception leaves it as it was. The turn lasts for the whole draw, so draw must not call a
// method of this same model that takes busy_, which would wait for itself. The GIL is left as the
// caller holds it.
void PythonModel::DrawOnCopy(const std::function<bool(ModelState&)>& draw) {
  std::lock_guard<std::mutex> turn(busy_);
  auto copy = std::make_unique<ModelState>(*m_);
  if (draw(*copy)) m_->random = copy->random;
}

// The keys are the keyword names of the constructor. The per-cell alpha values are not among them;
// PickleState is what carries those.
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

// A summary only: c and d are left out, so the text does not fix the model by itself.
std::string PythonModel::Repr() const {
  const ModelState& m = *m_;
  return "pricemaps.Model(mu=" + ShortestNumberText(m.mu) + ", sigma=" + ShortestNumberText(m.sigma) +
         ", KK=" + ShortestNumberText(m.KK) + ", s=" + std::to_string(m.s) +
         ", alpha=" + ShortestNumberText(m.alpha) + ")";
}

// The cast below holds only for objects pybind11 made, so self must already be known to be a
// PythonModel, as BuiltModel makes sure.
bool IsBuiltModel(py::handle self) {
  // An object made by Model.__new__ alone has no model behind it until __init__ builds one: its
  // holder is not constructed, and its value pointer points nowhere.
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  const py::detail::value_and_holder held =
      instance->get_value_and_holder(py::detail::get_type_info(typeid(PythonModel)));
  return held && held.holder_constructed();
}

// The type is tested first because IsBuiltModel relies on it, and the build second because the
// cast at the end needs a model to point to. The reference lives no longer than the Python object.
PythonModel& BuiltModel(py::handle self) {
  if (!py::isinstance<PythonModel>(self)) {
    throw py::type_error("expected a pricemaps.Model, not " + py::type::of(self).attr("__name__").cast<std::string>());
  }
  if (!IsBuiltModel(self)) {
    throw py::type_error("this pricemaps.Model was never built: make one with pricemaps.Model(...)");
  }
  return *self.cast<PythonModel*>();
}

}  // namespace pricemaps::python
