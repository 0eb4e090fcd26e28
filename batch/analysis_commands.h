#pragma once
// pricemaps-batch estimate, calibrate, passage, hitting, nstep and mixing: a price series brought
// to the model, and the questions answered exactly on the model's n-band chain, as CSV tables.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "analysis/questions/question_answer.h"
#include "batch/analysis_arguments.h"
#include "analysis/price_series_reader.h"
#include "maps/visit_count.h"
#include "model/model_state.h"

namespace pricemaps::batch {

// The exit status of a question that the model's chain leaves without an answer: a cell that
// can never reach the cells asked for, a chain whose law never settles, or a mixing time beyond
// 1e12 steps. Nothing is printed on standard output then.
inline constexpr int kExitNoAnswer = 4;

class ProgressLine;
// Makes the progress line of long work called `what` of `total` steps (batch/progress_line.h).
using ProgressMaker = std::function<std::unique_ptr<ProgressLine>(const char* what, std::uint64_t total)>;
// A refusal as the tool tells it: a series refused names its file, and the line of the price to
// blame when there is one; a question without sense is a usage error, one the chain leaves
// unanswered has its own status. Returns the status.
int ReportRefusal(std::ostream& err, const std::string& command, const analysis::Refusal& refusal,
                  const analysis::SeriesRead* read = nullptr, const std::string& file = {});

// Reads the series of the request (its file, --column, --skip-missing) into `sink`; on a failure
// the message is on `err`, its status in `status`, and none is given. With --skip-missing it says
// how many values it skipped.
std::optional<analysis::SeriesRead> ReadRequestSeries(const AnalysisRequest& request, const char* command,
                                                      analysis::PriceSink& sink, std::ostream& err,
                                                      const StopCheck& stop, int& status);

// Runs one of these commands on the built model; `initial` is the initial price (nstep, mixing).
// Returns the exit status; on any status but 0 nothing has been written to `out`. Long work
// (calibrate --dynamics) shows its progress on a line that `progress` makes, if given.
int RunAnalysisCommand(const ModelState& m, const AnalysisRequest& request, double initial,
                       std::ostream& out, std::ostream& err, const StopCheck& stop,
                       const ProgressMaker& progress = {});

}  // namespace pricemaps::batch
