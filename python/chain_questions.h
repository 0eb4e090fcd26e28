#pragma once
// The questions asked of a built model's n-band chain, answered exactly up to rounding by the
// analysis library's questions (analysis/questions/chain_questions.h), whose rules and messages the
// batch tool shares: passage times to a price, the chance of a high price before a low one, the
// law after n steps and the mixing time. A question
// the chain leaves without an answer (a cell that never reaches the target, a reducible or
// periodic chain, a mixing time beyond 1e12 steps) raises ValueError saying why.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "analysis/questions/chain_questions.h"

namespace pricemaps::python {

// Each asks `chain`: the model's own (analysis::ModelCellChain) or a Chain's.
// The expected steps from each cell until the chain first stands in the cell of `price`, or with
// `region` "below" or "above" in any cell at or below, or at or above, it ("cell": its own). Times
// above the largest double are inf, and a RuntimeWarning says how many.
pybind11::array_t<double> PassageTimesTo(const analysis::CellChain& chain, pybind11::handle price,
                                         pybind11::handle region);
// The probability from each cell that the chain reaches the cell of `high` or above before the
// cell of `low` or below.
pybind11::array_t<double> HighBeforeLowFrom(const analysis::CellChain& chain, pybind11::handle low,
                                            pybind11::handle high);
// The law of the cell after n steps from the cell of the initial price, its squarings on the
// threads of `threads` (None: every core, one inside a task of a sweep).
pybind11::array_t<double> LawAfter(const analysis::CellChain& chain, pybind11::handle steps, double initial,
                                   pybind11::handle threads);
// The least n whose law lies within eps of the target law, from the cell of the initial price or
// the slowest of all cells: a dict with cell, eps, steps and relaxation_time. Threads as LawAfter.
pybind11::dict MixingTimeOf(const analysis::CellChain& chain, pybind11::handle eps, double initial, bool fromAll,
                            pybind11::handle threads);

}  // namespace pricemaps::python
