#pragma once
// A price series brought to the model: the chain it suggests on the model's 200 cells, and the
// lognormal law it suggests with the settings that build that model. The rules and messages are
// the questions' own (analysis/questions/series_questions.h), which the batch tool's estimate and
// calibrate ask too, with the row of a price in the array where the tool names the line of a file.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "analysis/price_series_reader.h"
#include "analysis/questions/question_answer.h"

namespace pricemaps::python {

// The prices of any 1-D array-like (a NumPy array, a pandas Series, a list) as one float64 array,
// a copy only where its type or layout asks for one, given as the argument prices: TypeError for
// what holds no numbers, ValueError for an array of another shape.
using PriceArray = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;
PriceArray Prices(pybind11::handle prices);

// The array read into `sink` by the one series reader, without the GIL, each NaN skipped as a
// missing value (counted in the read's `skipped`, a gap) when skipMissing asks; its refusal raised.
analysis::SeriesRead Read(const char* command, const PriceArray& prices, analysis::PriceSink& sink,
                          bool skipMissing = false);
// A question's refusal of the price at a place of the series, raised naming its row in the array
// (skipped values put the row after the place).
[[noreturn]] void RaiseRefusalAtRow(const char* command, analysis::Refusal refusal, const analysis::SeriesRead& read);

// The maximum-likelihood chain on the cells of [0, KK]: a dict with chain (200 x 200, each row
// the transitions out of its cell over all transitions out of it; a row never left is all 0),
// counts (200 x 200 int64), transitions, rows_never_left and missing. KK is checked by the rule of
// the setting KK. With skipMissing a NaN is a missing value, skipped and counted (missing), and no
// transition is counted across it; without, it refuses the series.
pybind11::dict EstimateChainOf(pybind11::handle prices, pybind11::handle KK, bool skipMissing);

// The maximum-likelihood lognormal law: a dict with mu, sigma, KK, prices, and settings (the
// keyword settings of Model that build that model), and missing (the NaNs skipped with skipMissing).
pybind11::dict CalibrateTo(pybind11::handle prices, bool skipMissing);

}  // namespace pricemaps::python
