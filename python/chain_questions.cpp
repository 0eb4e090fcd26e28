#include "python/chain_questions.h"

#include <Eigen/Core>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/question_refusals.h"
#include "analysis/questions/chain_questions.h"
#include "analysis/questions/passage_law_questions.h"
#include "python/call_arguments.h"
#include "python/question_refusal.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// A price argument: a finite number, else the batch tool's message.
analysis::NumberArgument Price(const char* command, const char* what, py::handle value) {
  const std::optional<double> price = FiniteNumber(value);
  if (!price) throw py::value_error(std::string(command) + ": " + analysis::NotANumberText(what, ValueText(value)));
  return {*price, ValueText(value)};
}

py::array_t<double> CellValues(const Eigen::VectorXd& values) {
  py::array_t<double> result(values.size());
  double* out = result.mutable_data();
  for (Eigen::Index k = 0; k < values.size(); ++k) out[k] = values(k);
  return result;
}

// The question asked without the interpreter lock (safely at the exit too), so that other threads
// run while the chain answers and a Ctrl+C stops it; its refusal raised once the lock is held again.
template <class Ask>
auto Asked(const char* command, Ask ask) {
  std::optional<decltype(ask())> answer;
  {
    WithoutInterpreterLock unlocked;
    answer.emplace(ask());
  }
  if (!*answer) RaiseRefusal(command, answer->refusal());
  return **answer;
}

}  // namespace

py::array_t<double> PassageTimesTo(const analysis::CellChain& chain, py::handle priceValue, py::handle regionValue) {
  const analysis::NumberArgument price = Price("passage", "the price", priceValue);
  using Region = analysis::PassageRegion;
  const std::string regionText = py::isinstance<py::str>(regionValue) ? regionValue.cast<std::string>() : "";
  const Region region = regionText == "cell"    ? Region::Cell
                        : regionText == "below" ? Region::AtOrBelow
                        : regionText == "above" ? Region::AtOrAbove
                                                : throw py::value_error("passage: region must be 'cell', 'below' or 'above', not " +
                                                                        std::string(py::repr(regionValue)));
  const analysis::PassageTimes times =
      Asked("passage", [&] { return analysis::PassageQuestion(chain, price, region); });
  if (times.beyondLargest > 0) {
    const std::string text = "passage: " + analysis::BeyondLargestText(times.beyondLargest, false);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  return CellValues(times.steps);
}

py::array_t<double> HighBeforeLowFrom(const analysis::CellChain& chain, py::handle lowValue, py::handle highValue) {
  const analysis::NumberArgument low = Price("hitting", "LOW", lowValue);
  const analysis::NumberArgument high = Price("hitting", "HIGH", highValue);
  return CellValues(Asked("hitting", [&] { return analysis::HittingQuestion(chain, low, high); }).probability);
}

py::array_t<double> LawAfter(const analysis::CellChain& chain, py::handle stepsValue, double initial) {
  const std::uint64_t steps = Steps("nstep", stepsValue, 1);
  const int start = analysis::StartState(chain.KK, initial);
  if (const auto blind = analysis::RowsNeverLeftFrom(chain, start)) RaiseRefusal("nstep", *blind);
  return CellValues(Asked("nstep", [&] { return analysis::NStepQuestion(chain, start, steps); }).law.transpose());
}

py::dict MixingTimeOf(const analysis::CellChain& chain, py::handle epsValue, double initial, bool fromAll) {
  // A value that is no number is refused by the question's own rule for eps, with its text.
  const analysis::NumberArgument eps{FiniteNumber(epsValue).value_or(NAN), ValueText(epsValue)};
  const std::optional<int> start =
      fromAll ? std::nullopt : std::optional<int>(analysis::StartState(chain.KK, initial));
  if (chain.pi.size() == 0) RaiseRefusal("mixing", analysis::StationaryQuestion(chain).refusal());
  const analysis::MixingAnswer answer = Asked("mixing", [&] { return analysis::MixingQuestion(chain, start, eps); });
  py::dict result;
  result["cell"] = answer.mixing.start + 1;
  result["eps"] = eps.value;
  result["steps"] = answer.mixing.steps;
  result["relaxation_time"] = answer.relaxationTime;
  return result;
}

}  // namespace pricemaps::python
