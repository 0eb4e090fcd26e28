#include "python/price_series.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/questions/series_questions.h"
#include "analysis/transition_tally.h"
#include "model/model_state.h"
#include "python/call_arguments.h"
#include "python/question_refusal.h"
#include "runfile/file_numbers.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The prices of any 1-D array-like (a NumPy array, a pandas Series, a list), each a finite number.
std::vector<double> Prices(const char* command, py::handle prices) {
  using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;
  const Array array = Array::ensure(prices);
  if (!array) {
    throw py::value_error(std::string(command) + ": the prices must be numbers that a float64 array holds, not " +
                          py::repr(prices).cast<std::string>().substr(0, 80));
  }
  if (array.ndim() != 1) {
    throw py::value_error(std::string(command) + ": the prices must form a 1-D array, not one of shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  }
  std::vector<double> series(array.data(), array.data() + array.size());
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (!std::isfinite(series[k])) {
      throw py::value_error(std::string(command) + ": the price at index " + std::to_string(k) + " (" +
                            ShortestNumberText(series[k]) + ") is not a finite number");
    }
  }
  return series;
}

// A row-major NumPy copy of an Eigen matrix (which keeps its columns together).
template <class T>
py::array_t<T> RowMajor(const Eigen::MatrixXd& matrix) {
  py::array_t<T> result({matrix.rows(), matrix.cols()});
  auto out = result.template mutable_unchecked<2>();
  for (Eigen::Index i = 0; i < matrix.rows(); ++i) {
    for (Eigen::Index j = 0; j < matrix.cols(); ++j) out(i, j) = static_cast<T>(matrix(i, j));
  }
  return result;
}

}  // namespace

py::dict EstimateChainOf(py::handle pricesValue, py::handle KKValue) {
  // The model whose cells the prices fall in: the start values with KK set by its rule.
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ApplyKeywordSetting(*m, "KK", KKValue);
  BuildUsableLaw(*m);

  const std::vector<double> prices = Prices("estimate", pricesValue);
  std::optional<analysis::Answer<analysis::ChainEstimate>> estimate;
  {
    py::gil_scoped_release unlocked;
    analysis::TransitionTally tally(m->KK);
    for (double price : prices) tally.Add(price);
    estimate.emplace(analysis::EstimateQuestion(tally));
  }
  if (!*estimate) RaiseRefusal("estimate", estimate->refusal());
  py::dict result;
  result["chain"] = RowMajor<double>((*estimate)->probabilities);
  result["counts"] = RowMajor<std::int64_t>((*estimate)->counts);
  result["transitions"] = (*estimate)->transitions;
  result["rows_never_left"] = (*estimate)->rowsNeverLeft;
  return result;
}

py::dict CalibrateTo(py::handle pricesValue) {
  const std::vector<double> prices = Prices("calibrate", pricesValue);
  const auto calibration = analysis::CalibrateQuestion(prices);
  if (!calibration) RaiseRefusal("calibrate", calibration.refusal());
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
  result["settings"] = settings;
  return result;
}

}  // namespace pricemaps::python
