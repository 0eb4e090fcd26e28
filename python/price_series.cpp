/*
 * Turns a price series from Python into either a transition matrix or the parameters of a
 * lognormal law. Both entry points copy the series into a vector of finite doubles, check it by
 * their own rule (within [0, KK], or above 0), and only then call the analysis library. Refusals
 * name an index counted from 0, as Python counts, and the results are returned as dicts.
 */
#include "python/price_series.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/chain_estimate.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/question_refusals.h"
#include "model/model_state.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"
#include "python/call_arguments.h"
#include "runfile/file_numbers.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// The prices of any 1-D array-like, each a finite number.
std::vector<double> Prices(const char* command, py::handle prices) {
  // asarray accepts lists and integer arrays as well. The c_style flag then makes the data
  // contiguous, which the pointer range below relies on: a slice such as a[::2] has gaps and would
  // otherwise be read wrongly.
  const py::array_t<double, py::array::c_style> array =
      py::module_::import("numpy").attr("asarray")(prices, py::arg("dtype") = "float64");
  if (array.ndim() != 1) {
    throw py::value_error(std::string(command) + ": the prices must form a 1-D array, not one of shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  }
  std::vector<double> series(array.data(), array.data() + array.size());
  if (series.empty()) throw py::value_error(std::string(command) + ": the series holds no price");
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
    // Elements are copied by index, so the differing storage orders do not matter; a plain block
    // copy would transpose the matrix.
    for (Eigen::Index j = 0; j < matrix.cols(); ++j) out(i, j) = static_cast<T>(matrix(i, j));
  }
  return result;
}

}  // namespace

py::dict EstimateChainOf(py::handle pricesValue, py::handle KKValue) {
  // The model whose cells the prices fall in: the start values with KK set by its rule.
  auto m = std::make_unique<ModelState>();
  // The start values must come first, since they would overwrite KK, and the law last, since it is
  // built from both.
  SetStartValues(*m);
  ApplyKeywordSetting(*m, "KK", KKValue);
  BuildUsableLaw(*m);

  const std::vector<double> prices = Prices("estimate", pricesValue);
  // A price outside [0, KK] has no cell of the model: piling it into the first or the last cell
  // would make up transitions that the series never made, so the series is refused.
  std::size_t outside = 0;
  std::size_t first = 0;
  for (std::size_t k = 0; k < prices.size(); ++k) {
    // The count goes up only for a price outside the range, as && stops early. With KK = 20 the
    // prices 5, 25, 30 give first = 1 and outside = 2. NaN cannot occur here.
    if (!(prices[k] >= 0 && prices[k] <= m->KK) && outside++ == 0) first = k;
  }
  if (outside > 0) {
    throw py::value_error("estimate: index " + std::to_string(first) + ": " +
                          analysis::SeriesOutsideRangeText(prices[first], m->KK, outside, prices.size()));
  }
  if (prices.size() < 2) throw py::value_error("estimate: " + analysis::OnePriceText());

  analysis::ChainEstimate estimate;
  {
    // No Python object is touched in this block: the series is a C++ copy and the model is local
    // to the call.
    py::gil_scoped_release unlocked;
    std::vector<int> states;
    states.reserve(prices.size());
    for (double price : prices) states.push_back(PriceCell(*m, price) - 1);
    estimate = analysis::EstimateChain(states, NN);
  }
  py::dict result;
  result["chain"] = RowMajor<double>(estimate.probabilities);
  result["counts"] = RowMajor<std::int64_t>(estimate.counts);
  result["transitions"] = estimate.transitions;
  result["rows_never_left"] = estimate.rowsNeverLeft;
  return result;
}

py::dict CalibrateTo(py::handle pricesValue) {
  const std::vector<double> prices = Prices("calibrate", pricesValue);
  for (std::size_t k = 0; k < prices.size(); ++k) {
    if (!(prices[k] > 0)) {
      throw py::value_error("calibrate: index " + std::to_string(k) + ": " + analysis::NonPositivePriceText(prices[k]));
    }
  }
  const analysis::LognormalFit fit = analysis::FitLognormal(prices);
  // A series such as 3, 3, 3 has no spread in its logarithms, and neither has a single price.
  if (!(fit.sigma > 0)) {
    throw py::value_error("calibrate: " + analysis::ConstantSeriesText());
  }
  // Prices has refused an empty series, so the largest element exists.
  const double KK = analysis::CalibratedRangeEnd(fit, *std::max_element(prices.begin(), prices.end()));
  // The law is built only to learn whether it can be; the settings are not returned if it is
  // refused.
  if (Outcome law = analysis::BuildCalibratedLaw(fit, KK); !law) {
    throw py::value_error("calibrate: " + analysis::CalibratedLawRefusedText(fit, KK, law.reason));
  }
  // A dict keeps insertion order, so Model(**settings) applies mu, sigma and KK in this order.
  py::dict settings;
  settings["mu"] = fit.mu;
  settings["sigma"] = fit.sigma;
  settings["KK"] = KK;
  py::dict result;
  result["mu"] = fit.mu;
  result["sigma"] = fit.sigma;
  result["KK"] = KK;
  result["prices"] = fit.prices;
  result["settings"] = settings;
  return result;
}

}  // namespace pricemaps::python
