#pragma once
// pricemaps-batch passage --law, --by and --quantiles, stationary, classes and assess, and the
// chain that passage, hitting, nstep, mixing, stationary and classes ask: the model's own, or the
// one of --chain FILE.

#include <iosfwd>
#include <optional>

#include "analysis/questions/chain_questions.h"
#include "batch/analysis_arguments.h"
#include "batch/analysis_commands.h"
#include "maps/visit_count.h"
#include "model/model_state.h"

namespace pricemaps::batch {

// The chain a question asks: --chain FILE read on the 200 cells of [0, KK], "-" from standard
// input, else the model's. A file that cannot be read, or that is no chain, is told on `err`
// with its status in `status` (1 and 2) and no chain is given.
std::optional<analysis::CellChain> QuestionChain(const ModelState& m, const AnalysisRequest& request,
                                                 const char* command, std::ostream& err, int& status);

// passage PRICE with --law, --by or --quantiles, from `start`.
// The table of --law shows the progress line of long work, from `progress`, when one is given.
int RunPassageLaw(const analysis::CellChain& chain, const AnalysisRequest& request, int start, std::ostream& out,
                  std::ostream& err, const StopCheck& stop, const ProgressMaker& progress = {});
// stationary: of the model its target law; of a chain from a file the law it settles to.
int RunStationary(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err);
int RunClasses(const analysis::CellChain& chain, std::ostream& out, std::ostream& err);
// assess FILE: the order and homogeneity tests of the series' cells on [0, KK].
int RunAssess(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err,
              const StopCheck& stop);

}  // namespace pricemaps::batch
