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

// A price argument: a finite number, else the batch tool's words after the argument's name.
analysis::NumberArgument Price(const char* keyword, const char* what, py::handle value) {
  const std::optional<double> price = FiniteNumber(value);
  if (!price) RefuseNumberArgument(keyword, value, analysis::NotANumberText(what, ValueText(value)));
  return {*price, ValueText(value)};
}

// Allocates a Python object, so it may run only with the interpreter lock held; the callers use it
// after the block that released the lock has closed.
py::array_t<double> CellValues(const Eigen::VectorXd& values) {
  py::array_t<double> result(values.size());
  double* out = result.mutable_data();
  for (Eigen::Index k = 0; k < values.size(); ++k) out[k] = values(k);
  return result;
}

// The question asked without the interpreter lock (safely at the exit too), so that other threads
// run while the chain answers and a Ctrl+C stops it; its refusal raised once the lock is held again.
// A refusal of the values given names them as the call wrote them (`given`, "low=12, high=4"); one
// of the chain, which leaves a well-asked question without an answer, names the question.
template <class Ask>
auto Asked(const char* command, const std::string& given, Ask ask) {
  std::optional<decltype(ask())> answer;
  {
    WithoutInterpreterLock unlocked;
    answer.emplace(ask());
  }
  if (!*answer) {
    const analysis::Refusal& refusal = answer->refusal();
    if (refusal.kind == analysis::Refusal::Kind::Argument && !given.empty()) {
      throw py::value_error(given + ": " + refusal.text);
    }
    RaiseRefusal(command, refusal);
  }
  return **answer;
}

[[noreturn]] analysis::PassageRegion RefuseRegion(py::handle region) {
  const std::string message = "region=" + std::string(py::repr(region)) + ": region must be 'cell', 'below' or 'above'";
  if (!py::isinstance<py::str>(region)) throw py::type_error(message);
  throw py::value_error(message);
}

}  // namespace

py::array_t<double> PassageTimesTo(const analysis::CellChain& chain, py::handle priceValue, py::handle regionValue) {
  const analysis::NumberArgument price = Price("price", "the price", priceValue);
  using Region = analysis::PassageRegion;
  const std::string regionText = py::isinstance<py::str>(regionValue) ? regionValue.cast<std::string>() : "";
  const Region region = regionText == "cell"    ? Region::Cell
                        : regionText == "below" ? Region::AtOrBelow
                        : regionText == "above" ? Region::AtOrAbove
                                                : RefuseRegion(regionValue);
  const analysis::PassageTimes times =
      Asked("passage", "price=" + price.text, [&] { return analysis::PassageQuestion(chain, price, region); });
  if (times.beyondLargest > 0) {
    const std::string text = "passage: " + analysis::BeyondLargestText(times.beyondLargest, false);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  return CellValues(times.steps);
}

py::array_t<double> HighBeforeLowFrom(const analysis::CellChain& chain, py::handle lowValue, py::handle highValue) {
  const analysis::NumberArgument low = Price("low", "LOW", lowValue);
  const analysis::NumberArgument high = Price("high", "HIGH", highValue);
  return CellValues(Asked("hitting", "low=" + low.text + ", high=" + high.text,
                          [&] { return analysis::HittingQuestion(chain, low, high); })
                        .probability);
}

py::array_t<double> LawAfter(const analysis::CellChain& chain, py::handle stepsValue, double initial,
                             py::handle threadsValue) {
  const std::uint64_t steps = Steps("n", stepsValue, 1);
  const unsigned threads = static_cast<unsigned>(Threads(threadsValue));
  const int start = analysis::StartState(chain.KK, initial);
  if (const auto blind = analysis::RowsNeverLeftFrom(chain, start)) RaiseRefusal("nstep", *blind);
  return CellValues(
      Asked("nstep", "", [&] { return analysis::NStepQuestion(chain, start, steps, threads); }).law.transpose());
}

py::dict MixingTimeOf(const analysis::CellChain& chain, py::handle epsValue, double initial, bool fromAll,
                      py::handle threadsValue) {
  // A number is judged by the question's own rule for eps; what is no number is refused by its words.
  if (!IsNumber(epsValue)) RefuseNumberArgument("eps", epsValue, analysis::EpsOutsideText(ValueText(epsValue)));
  const analysis::NumberArgument eps{FiniteNumber(epsValue).value_or(NAN), ValueText(epsValue)};
  const unsigned threads = static_cast<unsigned>(Threads(threadsValue));
  const std::optional<int> start =
      fromAll ? std::nullopt : std::optional<int>(analysis::StartState(chain.KK, initial));
  if (chain.pi.size() == 0) RaiseRefusal("mixing", analysis::StationaryQuestion(chain).refusal());
  const analysis::MixingAnswer answer =
      Asked("mixing", "eps=" + eps.text, [&] { return analysis::MixingQuestion(chain, start, eps, threads); });
  py::dict result;
  result["cell"] = answer.mixing.start + 1;
  result["eps"] = eps.value;
  result["steps"] = answer.mixing.steps;
  result["relaxation_time"] = answer.relaxationTime;
  return result;
}

}  // namespace pricemaps::python
