/*
 * Answers four questions about the chain of a built model and hands the result back as a NumPy
 * array or a dict. Each function first reads and checks its Python arguments under the interpreter
 * lock, then releases the lock while the analysis library computes on Eigen matrices, and takes it
 * back before it raises an error or builds the result. Cells are counted from 1 in arguments and
 * messages and from 0 in the analysis calls, hence the - 1 and + 1 at the border between the two.
 */
#include "python/chain_questions.h"

#include <Eigen/Core>
#include <string>
#include <vector>

#include "analysis/law_after_steps.h"
#include "analysis/mixing_time.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "analysis/question_refusals.h"
#include "analysis/spectral_gap.h"
#include "maps/map_evaluation.h"
#include "model/price_lookups.h"
#include "python/call_arguments.h"
#include "runfile/file_numbers.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// A price argument: a finite number, else the batch tool's message.
double Price(const char* command, const char* what, py::handle value) {
  const std::optional<double> price = FiniteNumber(value);
  if (!price) {
    throw py::value_error(std::string(command) + ": " + what + " '" + ValueText(value) +
                          "' is not a finite decimal number");
  }
  return *price;
}

// Both ends belong to the range, so prices 0 and KK each have a cell to ask about.
bool InRange(const ModelState& m, double price) { return price >= 0 && price <= m.KK; }

// Allocates a Python object, so it may run only with the interpreter lock held; the callers use it
// after the block that released the lock has closed.
py::array_t<double> CellValues(const Eigen::VectorXd& values) {
  py::array_t<double> result(values.size());
  double* out = result.mutable_data();
  for (Eigen::Index k = 0; k < values.size(); ++k) out[k] = values(k);
  return result;
}

// The cell the simulations start in from the initial price.
int StartCell(const ModelState& m, double initial) { return UnitCell(StartPoint(m, initial)); }

}  // namespace

py::array_t<double> PassageTimesTo(const ModelState& m, py::handle priceValue) {
  const double price = Price("passage", "the price", priceValue);
  if (!InRange(m, price)) {
    throw py::value_error("passage: " + analysis::PriceOutsideRangeText(ValueText(priceValue), m.KK));
  }
  const int cell = PriceCell(m, price);
  analysis::PassageTimes times;
  {
    // The braces end the release: the lock must be held again before the refusal below, or
    // CellValues, touches Python.
    py::gil_scoped_release unlocked;
    times = analysis::MeanPassageTimes(analysis::ModelChain(m), cell - 1);
  }
  if (!times.stranded.empty()) {
    throw py::value_error("passage: " + analysis::NeverReachedText(times.stranded, cell, ValueText(priceValue)));
  }
  return CellValues(times.steps);
}

py::array_t<double> HighBeforeLowFrom(const ModelState& m, py::handle lowValue, py::handle highValue) {
  const double lowPrice = Price("hitting", "LOW", lowValue);
  const double highPrice = Price("hitting", "HIGH", highValue);
  const std::string lowText = ValueText(lowValue);
  const std::string highText = ValueText(highValue);
  if (!(lowPrice < highPrice)) {
    throw py::value_error("hitting: " + analysis::BoundsOrderText(lowText, highText));
  }
  if (!InRange(m, lowPrice) || !InRange(m, highPrice)) {
    throw py::value_error("hitting: " + analysis::BoundsOutsideRangeText(lowText, highText, m.KK));
  }
  const int low = PriceCell(m, lowPrice);
  const int high = PriceCell(m, highPrice);
  // Two different prices can still share a cell. With KK = 20 a cell is 0.1 wide, so 5.02 and 5.07
  // pass the order check but leave no cell that lies between or tells them apart.
  if (low == high) {
    throw py::value_error("hitting: " + analysis::BoundsInOneCellText(lowText, highText, low));
  }
  analysis::HittingProbabilities hitting;
  {
    py::gil_scoped_release unlocked;
    hitting = analysis::HighBeforeLow(analysis::ModelChain(m), low - 1, high - 1);
  }
  if (!hitting.stranded.empty()) {
    throw py::value_error("hitting: " + analysis::NeitherBoundReachedText(hitting.stranded, low, high));
  }
  return CellValues(hitting.probability);
}

py::array_t<double> LawAfter(const ModelState& m, py::handle stepsValue, double initial) {
  const std::uint64_t steps = Steps("nstep", stepsValue, 1);
  Eigen::RowVectorXd law;
  {
    py::gil_scoped_release unlocked;
    // The start cell is found from the price by the same lookup as in the simulations, then
    // shifted to count from 0.
    law = analysis::LawAfterSteps(analysis::ModelChain(m), StartCell(m, initial) - 1, steps);
  }
  return CellValues(law.transpose());
}

py::dict MixingTimeOf(const ModelState& m, py::handle epsValue, double initial, bool fromAll) {
  const std::optional<double> eps = FiniteNumber(epsValue);
  // FiniteNumber has already turned NaN and infinities into an empty optional; 0 and 1 themselves
  // are refused too.
  if (!eps || !(*eps > 0 && *eps < 1)) {
    throw py::value_error("mixing: " + analysis::EpsOutsideText(ValueText(epsValue)));
  }
  analysis::MixingTime mixing;
  double relaxation = 0;
  {
    py::gil_scoped_release unlocked;
    const Eigen::MatrixXd P = analysis::ModelChain(m);
    const Eigen::VectorXd pi = analysis::ModelTargetLaw(m);
    mixing = fromAll ? analysis::WorstMixingTime(P, pi, *eps)
                     : analysis::MixingTimeFrom(P, pi, StartCell(m, initial) - 1, *eps);
    // The relaxation time is worked out only for a question that has an answer, since any other
    // status ends in the ValueError below and would waste the work.
    if (mixing.status == analysis::MixingTime::Status::Reached) {
      relaxation = analysis::ReversibleSpectralGap(m.transMatrix, m.targetProb).relaxationTime;
    }
  }
  if (mixing.status != analysis::MixingTime::Status::Reached) {
    throw py::value_error("mixing: " + analysis::NoMixingTimeText(mixing, *eps));
  }
  py::dict result;
  // With from_all the start is the slowest cell that the search found, not the cell of the initial
  // price.
  result["cell"] = mixing.start + 1;
  result["eps"] = *eps;
  result["steps"] = mixing.steps;
  result["relaxation_time"] = relaxation;
  return result;
}

}  // namespace pricemaps::python
