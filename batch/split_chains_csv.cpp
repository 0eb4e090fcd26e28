/*
 * Prints the model's two split chains by handing each one's matrix to the shared CSV writer.
 */
#include "batch/split_chains_csv.h"

#include "batch/csv_output.h"

namespace pricemaps::batch {

void WriteUpChainCsv(const ModelState& m, std::ostream& out) { WriteMatrixCsv(m.upMatrix, out); }

void WriteDownChainCsv(const ModelState& m, std::ostream& out) { WriteMatrixCsv(m.downMatrix, out); }

}  // namespace pricemaps::batch
