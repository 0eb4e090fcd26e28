#include "python/price_series.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "analysis/log_price_moments.h"
#include "analysis/price_series_reader.h"
#include "analysis/question_refusals.h"
#include "analysis/questions/series_questions.h"
#include "analysis/transition_tally.h"
#include "model/model_state.h"
#include "python/call_arguments.h"
#include "python/question_refusal.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// A row-major NumPy copy of an Eigen matrix (which keeps its columns together).
template <class T>
py::array_t<T> RowMajor(const Eigen::MatrixXd& matrix) {
  py::array_t<T> result({matrix.rows(), matrix.cols()});
  auto out = result.template mutable_unchecked<2>();
  for (Eigen::Index i = 0; i < matrix.rows(); ++i) {
    // Elements are copied by index, so the differing storage orders do not matter; a plain block
    // copy would transpose the matrix.
    for (Eigen::Index j = 0; j < matrix.cols(); ++j) out(i, j) = static_cast<T>(matrix(i, j));
  }
  return result;
}

}  // namespace

// The prices of any 1-D array-like (a NumPy array, a pandas Series, a list) as one float64 array,
// a copy only where its type or layout asks for one.
PriceArray Prices(py::handle prices) {
  PriceArray array = PriceArray::ensure(prices);
  if (!array) {
    throw py::type_error("prices: the prices must be numbers that a float64 array holds, not " +
                         py::repr(prices).cast<std::string>().substr(0, 80));
  }
  if (array.ndim() != 1) {
    throw py::value_error("prices: the prices must form a 1-D array, not one of shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  }
  // A float64 array need not lie on the boundary of a double (one unpickled from a buffer at an
  // odd offset, as a Dask worker receives it, or a view of bytes): read as doubles in place, it
  // would be loaded from addresses the type does not allow. It is read from an aligned copy.
  if (reinterpret_cast<std::uintptr_t>(array.data()) % alignof(double) != 0) {
    PriceArray aligned(array.size());
    std::memcpy(aligned.mutable_data(), array.data(), static_cast<std::size_t>(array.size()) * sizeof(double));
    return aligned;
  }
  return array;
}

analysis::SeriesRead Read(const char* command, const PriceArray& prices, analysis::PriceSink& sink,
                          bool skipMissing) {
  analysis::SeriesRead read;
  {
    WithoutInterpreterLock unlocked;
    read = analysis::ReadPriceArray(prices.data(), static_cast<std::size_t>(prices.size()), sink, skipMissing);
  }
  if (read.status == analysis::SeriesRead::Status::OutOfMemory) throw std::bad_alloc();
  if (!read.ok()) throw py::value_error(std::string(command) + ": " + read.error);
  return read;
}

void RaiseRefusalAtRow(const char* command, analysis::Refusal refusal, const analysis::SeriesRead& read) {
  if (refusal.price) refusal.price = read.lines.LineOf(*refusal.price) - 1;
  RaiseRefusal(command, refusal);
}

py::dict EstimateChainOf(py::handle pricesValue, py::handle KKValue, bool skipMissing) {
  // The model whose cells the prices fall in: the start values with KK set by its rule.
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ApplyKeywordSetting(*m, "KK", KKValue);
  BuildUsableLaw(*m);

  const PriceArray prices = Prices(pricesValue);
  analysis::TransitionTally tally(m->KK);
  const analysis::SeriesRead read = Read("estimate", prices, tally, skipMissing);
  const auto estimate = analysis::EstimateQuestion(tally);
  if (!estimate) RaiseRefusalAtRow("estimate", estimate.refusal(), read);
  py::dict result;
  result["chain"] = RowMajor<double>(estimate->probabilities);
  result["counts"] = RowMajor<std::int64_t>(estimate->counts);
  result["transitions"] = estimate->transitions;
  result["rows_never_left"] = estimate->rowsNeverLeft;
  result["communicating_classes"] = estimate->communicatingClasses;
  if (estimate->communicatingClasses > 1) {
    const std::string text =
        "estimate: " + analysis::ReducibleEstimateText(estimate->visitedStates, estimate->communicatingClasses);
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  result["missing"] = read.skipped;
  return result;
}

py::dict CalibrateTo(py::handle pricesValue, bool skipMissing) {
  analysis::LogPriceMoments moments;
  const analysis::SeriesRead read = Read("calibrate", Prices(pricesValue), moments, skipMissing);
  const auto calibration = analysis::CalibrateQuestion(moments);
  if (!calibration) RaiseRefusalAtRow("calibrate", calibration.refusal(), read);
  const analysis::LognormalFit& fit = calibration->fit;
  py::dict settings;
  settings["mu"] = fit.mu;
  settings["sigma"] = fit.sigma;
  settings["KK"] = calibration->KK;
  py::dict result;
  result["mu"] = fit.mu;
  result["sigma"] = fit.sigma;
  result["KK"] = calibration->KK;
  result["prices"] = fit.prices;
  result["missing"] = read.skipped;
  result["settings"] = settings;
  return result;
}

}  // namespace pricemaps::python
