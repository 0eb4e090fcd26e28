#pragma once
// The fit of the model's dynamics to a price series and the likelihood of a series under a model,
// as pricemaps-batch calibrate --dynamics and likelihood give them: the questions' own rules and
// words (analysis/questions/dynamics_questions.h), a refused price named by its row in the array.
// The package's pricemaps.calibrate(..., dynamics=True) turns the dict into a Fit (_fit.py).

#include <cstdint>

#include <pybind11/pybind11.h>

#include "model/model_state.h"

namespace pricemaps::python {

// A dict: settings (the keyword settings of Model that build the fitted model, in the order to
// apply them), rows (a list of (name, value, stderr, low, high) tuples, None where a cell does not
// apply; settings' value is its --set text), log_likelihood, test (lr_statistic, lr_df,
// lr_p_value, lr_bootstrap_p_value), notes (a list of sentences), seed (the bootstrap's, drawn
// from the system's entropy when None is given), evaluations and missing. With skipMissing each
// NaN of the prices is a missing value, skipped and counted (missing), and a gap that no
// transition crosses; without, it refuses the series, as it does in the likelihood.
//
// A bootstrap in pieces, as calibrate spreads one over a Dask client's workers: with
// firstReplicate the bootstrap's replicates are firstReplicate .. + bootstrap - 1, and the dict's
// replicates holds their refits (estimates, statistics, converged); with givenReplicates (the
// replicates dict of all B in order) none is run and the summary is made of them, so the result
// is that of the bootstrap run on one machine.
pybind11::dict FitDynamicsTo(pybind11::handle prices, pybind11::handle shape, pybind11::handle s,
                             pybind11::handle bootstrap, pybind11::handle KK, pybind11::handle seed,
                             pybind11::handle threads, bool skipMissing, std::uint64_t firstReplicate = 1,
                             pybind11::handle givenReplicates = pybind11::none());

// The rows of pricemaps-batch likelihood as a dict, with first_zero_probability_index (None when
// every step has a probability above 0).
pybind11::dict LikelihoodOf(pybind11::handle prices, const ModelState& m, bool skipMissing);

}  // namespace pricemaps::python
