#pragma once
// The tables that the commands of pricemaps-batch print, as comma-separated values with the
// numbers in their shortest exact form and a zero always as 0 (batch/csv_writer.h).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "maps/visit_count.h"
#include "model/model_state.h"

namespace pricemaps::batch {

// Asked now and then during long runs; true stops the run (the type of the visit count's check).
using StopCheck = pricemaps::StopCheck;

// cell,targetProb,density: the density at the cell's right end.
void WriteTargetCsv(const ModelState& m, bool exact, std::ostream& out);
// A 200 x 200 matrix, row k on line k, no header.
void WriteMatrixCsv(const Grid<double, NN, NN>& matrix, std::ostream& out);
// The transition matrix, row k on line k, no header.
void WriteChainCsv(const ModelState& m, std::ostream& out);
// state,upMass,downMass,probUp,probDown.
void WriteSplitCsv(const ModelState& m, std::ostream& out);
// x,up,down at each point.
void WriteMapsCsv(const ModelState& m, const std::vector<double>& points, std::ostream& out);

// step,price: the unrounded prices KK*x of a path of `steps` random steps from `initial`.
// Asks `stop` every kStopCheckSteps steps. Returns false when stopped or when the output fails,
// without finishing the table.
bool WritePathCsv(ModelState& m, double initial, std::uint64_t steps, std::ostream& out,
                  const StopCheck& stop);
// cell,count: the visits of each cell in `steps` steps from `initial`, the start point counted and
// the point after the last step not, shared by `chains` independent chains on `threads` threads
// (maps/independent_chains.h; one chain is the one long run). Asks `stop` every kStopCheckSteps
// steps; returns false when stopped (nothing is printed then).
bool WriteDensityCsv(ModelState& m, double initial, std::uint64_t steps, int chains, int threads,
                     std::ostream& out, const StopCheck& stop);

}  // namespace pricemaps::batch
