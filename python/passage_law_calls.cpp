/*
 * Answers Python calls about a Markov chain over price cells: first passage into a region, its
 * quantiles, the stationary law, the classes of cells and tests on a price series. The question
 * functions share one path: arguments become plain C++ values while the interpreter lock is held,
 * the analysis runs with the lock released, and the result or refusal turns into Python objects
 * once the lock is back. The constructor and ModelStationary keep the lock throughout. A Chain
 * object goes through BuildChainOnce before BuiltChain will hand out its contents.
 */
#include "python/passage_law_calls.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "analysis/markov_assessment.h"
#include "analysis/price_series_reader.h"
#include "analysis/question_refusals.h"
#include "analysis/questions/passage_law_questions.h"
#include "model/price_lookups.h"
#include "model/random_streams.h"
#include "python/call_arguments.h"
#include "python/interrupt_check.h"
#include "python/price_series.h"
#include "python/question_refusal.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The argument price: a finite number, else the batch tool's words after its name.
analysis::NumberArgument PriceArgument(py::handle value) {
  // The dereference below relies on RefuseNumberArgument throwing and never returning.
  const std::optional<double> price = FiniteNumber(value);
  if (!price) RefuseNumberArgument("price", value, analysis::NotANumberText("the price", ValueText(value)));
  return {*price, ValueText(value)};
}

// The argument region: TypeError for what is no str, ValueError for another word.
analysis::PassageRegion Region(py::handle value) {
  const std::string region = py::isinstance<py::str>(value) ? value.cast<std::string>() : std::string();
  if (region == "cell") return analysis::PassageRegion::Cell;
  if (region == "below") return analysis::PassageRegion::AtOrBelow;
  if (region == "above") return analysis::PassageRegion::AtOrAbove;
  const std::string message = "region=" + py::repr(value).cast<std::string>() + ": region must be 'cell', 'below' or 'above'";
  // Both failures share one message and differ in type alone: region=3 raises TypeError,
  // region='left' raises ValueError.
  if (!py::isinstance<py::str>(value)) throw py::type_error(message);
  throw py::value_error(message);
}

// Runs ask with the interpreter lock released, so ask may use C++ values but must not touch Python
// objects. The answer sits in an optional outside the block because a refusal becomes a Python
// exception, which needs the lock again.
template <class Ask>
auto Unlocked(const char* command, Ask ask) {
  std::optional<decltype(ask())> answer;
  {
    WithoutInterpreterLock unlocked;
    answer.emplace(ask());
  }
  if (!*answer) RaiseRefusal(command, answer->refusal());
  // The answer is a local about to be destroyed, so its value can be moved out. Without the cast a
  // const reference would turn the move into a copy.
  return std::move(const_cast<std::remove_const_t<std::remove_reference_t<decltype(**answer)>>&>(**answer));
}

// Copies into a new NumPy array, so the vector may be a temporary. The allocation needs the
// interpreter lock.
py::array_t<double> Values(const Eigen::VectorXd& values) {
  py::array_t<double> result(values.size());
  double* out = result.mutable_data();
  for (Eigen::Index k = 0; k < values.size(); ++k) out[k] = values(k);
  return result;
}

}  // namespace

// KK is settled first because CellChainOf needs it along with the matrix. A throw at any step
// leaves no object behind, so a PythonChain that exists has passed all the checks here.
PythonChain::PythonChain(py::handle matrix, py::handle KKValue) : range_(std::make_shared<ModelState>()) {
  SetStartValues(*range_);
  ApplyKeywordSetting(*range_, "KK", KKValue);
  // The model's range of KK, which a law is built on; the chain needs no law, only the cells.
  if (!(range_->KK >= 1e-300 && range_->KK <= 1e300)) {
    throw py::value_error("KK=" + ValueText(KKValue) + ": KK must lie from 1e-300 to 1e300");
  }
  using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;
  // ensure returns an empty handle when the conversion fails, so that is tested before ndim is
  // read. Other numeric types and memory layouts are converted to row-major doubles here.
  const Array array = Array::ensure(matrix);
  if (!array || array.ndim() != 2) {
    throw py::value_error("Chain: the matrix must be a 2-D array of numbers, not " +
                          py::repr(matrix).cast<std::string>().substr(0, 80));
  }
  // NumPy's rows lie together here while Eigen's columns do, so the entries are copied by index,
  // not as one block.
  Eigen::MatrixXd P(array.shape(0), array.shape(1));
  const auto in = array.unchecked<2>();
  for (Eigen::Index i = 0; i < P.rows(); ++i) {
    for (Eigen::Index j = 0; j < P.cols(); ++j) P(i, j) = in(i, j);
  }
  auto chain = analysis::CellChainOf(P, range_->KK);
  if (!chain) throw py::value_error("Chain: the matrix: " + chain.refusal().text);
  chain_ = *chain;
}

// Gives a view without copying: with 3 rows the strides are 8 and 24 bytes, so entry (1, 2) lies 7
// doubles in. Owner must be the Python object that holds this chain, since the view's memory lives
// as long as owner does.
py::array_t<double> PythonChain::Matrix(py::handle owner) const {
  // Eigen keeps columns together: entry (i, j) lies i + j·rows doubles in. The view keeps the
  // Chain alive.
  py::array_t<double> view({chain_.P.rows(), chain_.P.cols()},
                           {static_cast<py::ssize_t>(sizeof(double)),
                            static_cast<py::ssize_t>(sizeof(double) * static_cast<std::size_t>(chain_.P.rows()))},
                           chain_.P.data(), owner);
  // Without this, Python code could write through the view into chain_.P, past the checks made at
  // construction.
  py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return view;
}

// isinstance looks at the type alone. An object made by __new__, or by a subclass whose __init__
// skips the base, has the type but no C++ value yet, so the value pointer and its holder are
// tested as well.
bool IsBuiltChain(py::handle self) {
  if (!py::isinstance<PythonChain>(self)) return false;
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  const py::detail::value_and_holder held = instance->get_value_and_holder(py::detail::get_type_info(typeid(PythonChain)));
  return held && held.holder_constructed();
}

// The reference points into self, so the caller must keep self alive while using it. The built
// test comes before the cast, which would otherwise meet an object with no value.
const PythonChain& BuiltChain(py::handle self) {
  if (!py::isinstance<PythonChain>(self)) {
    throw py::type_error("expected a pricemaps.Chain, not " + py::type::of(self).attr("__name__").cast<std::string>());
  }
  if (!IsBuiltChain(self)) throw py::type_error("this pricemaps.Chain was never built: make one with pricemaps.Chain(...)");
  return *self.cast<const PythonChain*>();
}

// Refuses a second build before calling build, because replacing the value would pull it from
// under references from BuiltChain and views from Matrix. If build throws, self stays unbuilt and
// can be tried again.
void BuildChainOnce(py::handle self, const std::function<std::unique_ptr<PythonChain>()>& build) {
  if (!py::isinstance<PythonChain>(self)) throw py::type_error("expected a pricemaps.Chain");
  if (IsBuiltChain(self)) {
    throw py::type_error("this pricemaps.Chain is already built and never changes: make a new one with pricemaps.Chain(...)");
  }
  std::unique_ptr<PythonChain> built = build();
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  py::detail::value_and_holder held = instance->get_value_and_holder(py::detail::get_type_info(typeid(PythonChain)));
  // Hands the value to the Python object, which owns it from here on. The class must be registered
  // with pybind11's default unique_ptr holder to match this call; false means no alias class is
  // wanted.
  py::detail::initimpl::construct<py::class_<PythonChain>>(held, std::move(built), false);
}

// Returns the bare array of probabilities, or with asFrame a pandas DataFrame that also carries
// the steps, the running sums and two leftover figures.
py::object FirstPassage(const analysis::CellChain& chain, py::handle priceValue, py::handle nValue,
                        py::handle regionValue, double initial, bool asFrame) {
  const char* command = "first_passage";
  const analysis::PassageTargetArgument target{PriceArgument(priceValue), Region(regionValue)};
  const std::uint64_t n = Steps("n", nValue, 1);
  // Tested before the arrays are allocated, since n sets their size: 8 bytes a step, doubled for a
  // frame.
  if (n > analysis::kMostLawSteps) RefuseNumberArgument("n", nValue, analysis::LawStepsText(ValueText(nValue)));
  const int start = analysis::StartState(chain.KK, initial);
  py::array_t<double> law(static_cast<py::ssize_t>(n));
  // The cumulative column only for the frame: ten million steps need not hold it twice.
  py::array_t<double> cumulative(static_cast<py::ssize_t>(asFrame ? n : 0));
  // The raw pointers are taken while the lock is held; the loop below then writes through them
  // without touching a Python object.
  double* f = law.mutable_data();
  double* F = asFrame ? cumulative.mutable_data() : nullptr;
  InterruptCheck interrupt;
  std::optional<analysis::Answer<analysis::FirstPassageLaw>> answer;
  double later = 0, never = 0;
  bool maybeNever = false;
  {
    WithoutInterpreterLock unlocked;
    answer.emplace(analysis::PassageLawQuestion(chain, start, target));
    if (*answer) {
      // Next advances the law, so the loop needs a non-const reference to the value held in
      // answer.
      analysis::FirstPassageLaw& steps = const_cast<analysis::FirstPassageLaw&>(**answer);
      for (std::uint64_t k = 0; k < n; ++k) {
        f[k] = steps.Next();
        // Read after Next, so that both columns at index k speak of step k + 1.
        if (F != nullptr) F[k] = steps.Cumulative();
        // Asks once per 65536 steps, first after k = 65535, so a shorter law never asks. A break
        // leaves the tail of the arrays unfilled, which is why the interrupt is raised below
        // before anything is returned.
        if (k % 65536 == 65535 && interrupt()) break;
      }
      later = steps.Later();
      never = steps.Never();
      maybeNever = steps.Reach().maybeNever;
    }
  }
  interrupt.RaiseIfInterrupted();
  if (!*answer) RaiseRefusal(command, answer->refusal());
  if (!asFrame) return law;
  py::array_t<std::int64_t> step(static_cast<py::ssize_t>(n));
  for (std::uint64_t k = 0; k < n; ++k) step.mutable_data()[k] = static_cast<std::int64_t>(k + 1);
  py::dict columns;
  columns["step"] = step;
  columns["probability"] = law;
  columns["cumulative"] = cumulative;
  // pandas is imported on this path alone, so the bare array works without it.
  py::object frame = py::module_::import("pandas").attr("DataFrame")(columns);
  frame.attr("attrs")["later"] = later;
  // Unless the law's reach says the region may never be entered, this is exactly 0, whatever Never
  // returned.
  frame.attr("attrs")["never"] = maybeNever ? never : 0.0;
  return frame;
}

// Unlike FirstPassage, this holds no array of n entries and sets no upper bound on n itself.
py::dict PassageBy(const analysis::CellChain& chain, py::handle priceValue, py::handle nValue, py::handle regionValue,
                   double initial, py::handle threadsValue) {
  const char* command = "passage_by";
  const analysis::PassageTargetArgument target{PriceArgument(priceValue), Region(regionValue)};
  const std::uint64_t n = Steps("n", nValue, 1);
  const unsigned threads = static_cast<unsigned>(Threads(threadsValue));
  const int start = analysis::StartState(chain.KK, initial);
  const analysis::PassageByAnswer by =
      Unlocked(command, [&] { return analysis::PassageByQuestion(chain, start, target, n, threads); });
  py::dict result;
  result["cumulative"] = by.cumulative;
  result["never"] = by.never;
  return result;
}

py::dict PassageQuantiles(const analysis::CellChain& chain, py::handle priceValue, py::handle levelsValue,
                          py::handle regionValue, double initial, py::handle threadsValue) {
  const char* command = "passage_quantiles";
  const analysis::PassageTargetArgument target{PriceArgument(priceValue), Region(regionValue)};
  std::vector<analysis::NumberArgument> levels;
  if (levelsValue.is_none()) {
    levels = {{0.5, "0.5"}, {0.9, "0.9"}};
  } else {
    // A level that is no finite number is not refused here: it goes on as NaN with its text, for
    // PassageQuantilesQuestion to deal with. A bare number such as 0.5 is not iterable and raises
    // TypeError.
    for (py::handle level : py::iter(levelsValue)) levels.push_back({FiniteNumber(level).value_or(NAN), ValueText(level)});
  }
  const unsigned threads = static_cast<unsigned>(Threads(threadsValue));
  const int start = analysis::StartState(chain.KK, initial);
  const analysis::PassageQuantilesAnswer answer =
      Unlocked(command, [&] { return analysis::PassageQuantilesQuestion(chain, start, target, levels, threads); });
  py::dict result;
  for (std::size_t k = 0; k < answer.levels.size(); ++k) {
    // None stands for a level without a step. The levels are dict keys, so equal levels end up as
    // one entry.
    result[py::float_(answer.levels[k])] =
        answer.steps[k] ? py::object(py::int_(*answer.steps[k])) : py::object(py::none());
  }
  return result;
}

py::array_t<double> Stationary(const analysis::CellChain& chain) {
  return Values(Unlocked("stationary", [&] { return analysis::StationaryQuestion(chain); }));
}

// Values copies pi within this one expression, before any temporary chain is gone.
py::array_t<double> ModelStationary(const ModelState& m) { return Values(analysis::ModelCellChain(m).pi); }

py::dict Classes(const analysis::CellChain& chain) {
  analysis::ChainStructure structure;
  {
    WithoutInterpreterLock unlocked;
    structure = analysis::ClassesQuestion(chain);
  }
  const py::ssize_t n = static_cast<py::ssize_t>(structure.role.size());
  py::array_t<std::int64_t> cell(n), id(n), period(n);
  py::array_t<bool> absorbing(n);
  py::list kind;
  for (py::ssize_t i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Classes count from 0 in C++ and from 1 in Python: c = 2 is reported as class 3. A negative
    // c, a cell in no class, gives class 0 and period 0.
    const int c = structure.classOf[k];
    cell.mutable_data()[i] = i + 1;
    id.mutable_data()[i] = c + 1;
    period.mutable_data()[i] = c >= 0 ? structure.classes[static_cast<std::size_t>(c)].period : 0;
    absorbing.mutable_data()[i] = structure.absorbing[k];
    // Each role must append exactly one word, or kind falls out of step with the other columns; a
    // new role needs its own case. InClass indexes classes with c unchecked, so it must come with
    // c of 0 or more.
    switch (structure.role[k]) {
      case analysis::StateRole::NeverLeft:
        kind.append("never_left");
        break;
      case analysis::StateRole::Unvisited:
        kind.append("unvisited");
        break;
      case analysis::StateRole::InClass:
        kind.append(structure.classes[static_cast<std::size_t>(c)].recurrent ? "recurrent" : "transient");
        break;
    }
  }
  py::dict result;
  result["cell"] = cell;
  result["class"] = id;
  result["kind"] = kind;
  result["period"] = period;
  result["absorbing"] = absorbing;
  return result;
}

py::dict Assess(py::handle pricesValue, py::handle KKValue, py::handle partsValue, py::handle simulateValue,
                py::handle seedValue, bool skipMissing) {
  const char* command = "assess";
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ApplyKeywordSetting(*m, "KK", KKValue);
  using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;
  const Array array = Array::ensure(pricesValue);
  if (!array || array.ndim() != 1) {
    throw py::value_error(std::string(command) + ": the prices must form a 1-D array of numbers");
  }
  // The one series reader, as estimate reads an array; a price outside [0, KK] has no cell.
  analysis::SeriesCells series(m->KK);
  analysis::SeriesRead read;
  {
    WithoutInterpreterLock unlocked;
    read = analysis::ReadPriceArray(array.data(), static_cast<std::size_t>(array.size()), series, skipMissing);
  }
  // Kept apart from the other read errors so that Python sees MemoryError, not ValueError.
  if (read.status == analysis::SeriesRead::Status::OutOfMemory) throw std::bad_alloc();
  if (!read.ok()) throw py::value_error(std::string(command) + ": " + read.error);
  analysis::AssessRequest request;
  const std::uint64_t parts = Steps("parts", partsValue, 0);
  // Capped while still 64 bits wide, since a count such as 5000000000 would not fit an int.
  request.parts = parts > 1000000 ? 1000000 : static_cast<int>(parts);
  request.simulations = Steps("simulate", simulateValue, 0);
  const bool drawn = seedValue.is_none();
  request.seed = drawn ? EntropySeed() : Seed(seedValue);
  InterruptCheck interrupt;
  std::optional<analysis::Answer<analysis::MarkovAssessment>> answer;
  {
    WithoutInterpreterLock unlocked;
    // AssessQuestion calls back into interrupt with the lock released, so a long simulation can be
    // stopped.
    answer.emplace(analysis::AssessQuestion(series, request, [&] { return interrupt(); }));
  }
  interrupt.RaiseIfInterrupted();
  if (!*answer) RaiseRefusalAtRow(command, answer->refusal(), read);
  const analysis::MarkovAssessment& assessment = **answer;
  py::dict result;
  for (const auto& [name, test] : {std::pair<const char*, const analysis::ChiSquareTest*>{"order", &assessment.order},
                                   {"homogeneity", &assessment.homogeneity}}) {
    py::dict row;
    row["statistic"] = test->statistic;
    row["df"] = test->df;
    row["p_value"] = test->pValue;
    // The key is left out, not set to None, when there is no simulated value.
    if (test->simulatedPValue) row["simulated_p_value"] = *test->simulatedPValue;
    result[name] = row;
  }
  // Reported even when it was drawn here, so that passing it back as the seed repeats the
  // simulation.
  if (request.simulations > 0) result["seed"] = request.seed;
  result["missing"] = read.skipped;
  return result;
}

}  // namespace pricemaps::python
