/*
 * Answers the analysis commands: RunAnalysisCommand picks a handler, which checks the request
 * against the model or the series, calls the analysis functions, builds a CSV table as one string
 * and hands it to Written. Tables go to out, refusals and closing notes to err, and the int passed
 * back is the exit status. Cells are 1-based in the model and in the output but 0-based states in
 * the analysis functions, so handlers subtract 1 on the way in and add 1 on the way out. The model
 * is const here, so its chain and target law must be filled in before the call.
 */
#include "batch/analysis_commands.h"

#include <Eigen/Core>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/chain_estimate.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/law_after_steps.h"
#include "analysis/mixing_time.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "analysis/question_refusals.h"
#include "analysis/spectral_gap.h"
#include "batch/batch_command.h"
#include "batch/csv_writer.h"
#include "batch/price_series_file.h"
#include "batch/tool_messages.h"
#include "maps/map_evaluation.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

// Numbers of the tables and of the messages alike: a zero as 0, never -0 (batch/csv_writer.h).
std::string Number(double value) { return CsvNumberText(value); }

// The table is built whole before any of it is written, so that a failure prints nothing.
int Written(std::ostream& out, std::ostream& err, const std::string& table) {
  out << table;
  // A buffered stream may notice a full disk only when the buffer is written out, so the flush
  // must come before the test.
  out.flush();
  if (!out) {
    err << kProgram << "cannot write the output\n";
    return kExitFileError;
  }
  return kExitOk;
}

// The vector's length sets the number of rows. A refused question leaves its vector empty, which
// would give a bare header, so callers test stranded first.
std::string CellColumn(const char* name, const Eigen::VectorXd& values) {
  std::string table = std::string("cell,") + name + "\n";
  for (Eigen::Index k = 0; k < values.size(); ++k) {
    table += std::to_string(k + 1) + ',' + Number(values(k)) + '\n';
  }
  return table;
}

// The series, or the message of why not on `err` with its status in `status`.
std::optional<PriceSeries> Series(const AnalysisRequest& request, const char* command, std::ostream& err,
                                  const StopCheck& stop, int& status) {
  // status is set only when no series comes back; callers read it only then.
  PriceSeriesRead read = ReadPriceSeriesFile(request.file, request.column, stop);
  if (!read.series) {
    const std::string message = std::string(command) + ": " + read.error;
    if (read.status == kExitUsageError) {
      status = ReportUsageError(err, message);
    } else {
      err << kProgram << message << '\n';
      status = read.status;
    }
  }
  // The move is spelled out because a member of a local variable is not moved on return by itself,
  // and the whole series would be copied.
  return std::move(read.series);
}

int Estimate(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err,
             const StopCheck& stop) {
  int status = kExitOk;
  const std::optional<PriceSeries> series = Series(request, "estimate", err, stop, status);
  if (!series) return status;
  // A price outside [0, KK] has no cell of the model: piling it into the first or the last cell
  // would make up transitions that the series never made. The series is refused, and the message
  // says how many prices lie outside and where the first one is.
  std::size_t outside = 0;
  // Has a meaning only once outside is above 0.
  std::size_t first = 0;
  for (std::size_t k = 0; k < series->prices.size(); ++k) {
    const double price = series->prices[k];
    // Negating the whole test also counts a NaN as outside.
    if (!(price >= 0 && price <= m.KK)) {
      // The old count is compared, so only the first hit sets first. With KK 20 and prices 5, 25,
      // 3, 30, first stays 1 and outside ends at 2: the message names 25 and says 2 of the 4
      // prices.
      if (outside++ == 0) first = k;
    }
  }
  if (outside > 0) {
    // lines runs parallel to prices, so the same index finds the line of the refused price.
    return ReportUsageError(err, "estimate: " + request.file + ": line " + std::to_string(series->lines[first]) +
                               ": " +
                               analysis::SeriesOutsideRangeText(series->prices[first], m.KK, outside,
                                                                series->prices.size()));
  }
  if (series->prices.size() < 2) {
    return ReportUsageError(err, "estimate: " + request.file + ": " + analysis::OnePriceText());
  }
  std::vector<int> states;
  states.reserve(series->prices.size());
  // Relies on the range check above for every price having a cell; the - 1 gives the 0-based
  // states that EstimateChain is given.
  for (double price : series->prices) states.push_back(PriceCell(m, price) - 1);
  const analysis::ChainEstimate estimate = analysis::EstimateChain(states, NN);

  const Eigen::MatrixXd& table = request.counts ? estimate.counts : estimate.probabilities;
  std::string text = "cell";
  for (int j = 1; j <= NN; ++j) text += ',' + std::to_string(j);
  text += '\n';
  for (int i = 0; i < NN; ++i) {
    text += std::to_string(i + 1);
    for (int j = 0; j < NN; ++j) text += ',' + Number(table(i, j));
    text += '\n';
  }
  // The closing note waits for the table to be written, so after a failed write only the error is
  // shown. It goes to err to keep the output pure CSV.
  const int written = Written(out, err, text);
  if (written != kExitOk) return written;
  err << kProgram << "estimate: " << estimate.transitions << " transitions read from "
      << series->prices.size() << " prices; 0 prices outside [0, KK] (none clamped: such a price refuses the series); "
      << estimate.rowsNeverLeft << " of " << NN << " rows never left (all 0)\n";
  return kExitOk;
}

int Calibrate(const AnalysisRequest& request, std::ostream& out, std::ostream& err, const StopCheck& stop) {
  int status = kExitOk;
  const std::optional<PriceSeries> series = Series(request, "calibrate", err, stop, status);
  if (!series) return status;
  double largest = 0;
  for (std::size_t k = 0; k < series->prices.size(); ++k) {
    const double price = series->prices[k];
    // The check comes before the fit because a price of 0 or below has no finite logarithm; the
    // first such price ends the command.
    if (!(price > 0)) {
      return ReportUsageError(err, "calibrate: " + request.file + ": line " + std::to_string(series->lines[k]) +
                                 ": " + analysis::NonPositivePriceText(price));
    }
    largest = std::max(largest, price);
  }
  const analysis::LognormalFit fit = analysis::FitLognormal(series->prices);
  // Written so that a NaN sigma is refused along with 0.
  if (!(fit.sigma > 0)) {
    return ReportUsageError(err, "calibrate: " + request.file + ": " + analysis::ConstantSeriesText());
  }
  const double KK = analysis::CalibratedRangeEnd(fit, largest);
  // A trial build whose result is only tested: settings that cannot make a law are refused here
  // instead of being printed for use.
  if (Outcome law = analysis::BuildCalibratedLaw(fit, KK); !law) {
    return ReportNoAnswer(err, "calibrate: " + analysis::CalibratedLawRefusedText(fit, KK, law.reason));
  }
  std::string text = "mu,sigma,KK,prices,settings\n";
  // The three numbers appear twice, as columns and as --set options to pass on. The options are
  // parted by spaces, so the last field needs no quotes.
  text += Number(fit.mu) + ',' + Number(fit.sigma) + ',' + Number(KK) + ',' + std::to_string(fit.prices) +
          ",--set mu=" + Number(fit.mu) + " --set sigma=" + Number(fit.sigma) + " --set KK=" + Number(KK) + '\n';
  return Written(out, err, text);
}

// PRICE must lie in [0, KK] to have a cell.
bool InRange(const ModelState& m, double price) { return price >= 0 && price <= m.KK; }

int Passage(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  if (!InRange(m, request.price)) {
    return ReportUsageError(err, "passage: " + analysis::PriceOutsideRangeText(request.priceText, m.KK));
  }
  // For cell 60 the chain is asked about state 59, while the message and the table speak of cell
  // 60, whose row shows 0 steps.
  const int cell = PriceCell(m, request.price);
  const analysis::PassageTimes times = analysis::MeanPassageTimes(analysis::ModelChain(m), cell - 1);
  if (!times.stranded.empty()) {
    return ReportNoAnswer(err, "passage: " + analysis::NeverReachedText(times.stranded, cell, request.priceText));
  }
  return Written(out, err, CellColumn("steps", times.steps));
}

int Hitting(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  if (!InRange(m, request.low) || !InRange(m, request.high)) {
    return ReportUsageError(err,
                            "hitting: " + analysis::BoundsOutsideRangeText(request.lowText, request.highText, m.KK));
  }
  const int low = PriceCell(m, request.low);
  const int high = PriceCell(m, request.high);
  // The parser compared the prices, not their cells. This must come before HighBeforeLow, which
  // throws when low is not below high. Neighbouring cells such as 30 and 31 pass: no state lies
  // between them, and the table holds only zeros and ones.
  if (low == high) {
    return ReportUsageError(err, "hitting: " + analysis::BoundsInOneCellText(request.lowText, request.highText, low));
  }
  const analysis::HittingProbabilities hitting = analysis::HighBeforeLow(analysis::ModelChain(m), low - 1, high - 1);
  if (!hitting.stranded.empty()) {
    return ReportNoAnswer(err, "hitting: " + analysis::NeitherBoundReachedText(hitting.stranded, low, high));
  }
  return Written(out, err, CellColumn("probability", hitting.probability));
}

// The cell the simulations start in from the initial price.
int StartCell(const ModelState& m, double initial) { return UnitCell(StartPoint(m, initial)); }

int NStep(const ModelState& m, const AnalysisRequest& request, double initial, std::ostream& out,
          std::ostream& err) {
  const Eigen::RowVectorXd law = analysis::LawAfterSteps(analysis::ModelChain(m), StartCell(m, initial) - 1, request.steps);
  // The law is a row vector and CellColumn takes a column, hence the transpose.
  const int written = Written(out, err, CellColumn("probability", law.transpose()));
  if (written != kExitOk) return written;
  err << kProgram << "nstep: total variation distance to the target law after " << request.steps
      << " steps: " << Number(analysis::TotalVariationDistance(law, analysis::ModelTargetLaw(m))) << '\n';
  return kExitOk;
}

int Mixing(const ModelState& m, const AnalysisRequest& request, double initial, std::ostream& out,
           std::ostream& err) {
  const Eigen::MatrixXd P = analysis::ModelChain(m);
  const Eigen::VectorXd pi = analysis::ModelTargetLaw(m);
  // Both branches fill the same MixingTime, and the cell printed below is read from mixing.start,
  // so the row has one form with or without --from all.
  const analysis::MixingTime mixing =
      request.fromAll ? analysis::WorstMixingTime(P, pi, request.eps)
                      : analysis::MixingTimeFrom(P, pi, StartCell(m, initial) - 1, request.eps);
  if (mixing.status != analysis::MixingTime::Status::Reached) {
    return ReportNoAnswer(err, "mixing: " + analysis::NoMixingTimeText(mixing, request.eps));
  }
  // Worked out only once there is a mixing time to print, which spares the eigenvalue solve on a
  // refusal. It reads the model's own tables rather than P and pi; a second modulus of 0.9 gives
  // 1/(1 - 0.9) = 10 steps. If the solver fails, the figure is NaN.
  const double relaxation = analysis::ReversibleSpectralGap(m.transMatrix, m.targetProb).relaxationTime;
  std::string text = "cell,eps,steps,relaxation_time\n";
  text += std::to_string(mixing.start + 1) + ',' + Number(request.eps) + ',' + std::to_string(mixing.steps) +
          ',' + Number(relaxation) + '\n';
  return Written(out, err, text);
}

}  // namespace

int RunAnalysisCommand(const ModelState& m, const AnalysisRequest& request, double initial,
                       std::ostream& out, std::ostream& err, const StopCheck& stop) {
  // Only the commands that read a file get stop, and only nstep and mixing, which start from a
  // price, get initial.
  switch (request.kind) {
    case AnalysisKind::Estimate:
      return Estimate(m, request, out, err, stop);
    case AnalysisKind::Calibrate:
      return Calibrate(request, out, err, stop);
    case AnalysisKind::Passage:
      return Passage(m, request, out, err);
    case AnalysisKind::Hitting:
      return Hitting(m, request, out, err);
    case AnalysisKind::NStep:
      return NStep(m, request, initial, out, err);
    case AnalysisKind::Mixing:
      return Mixing(m, request, initial, out, err);
  }
  // Reached only if kind holds a value outside the enumeration; every listed kind returns above.
  return kExitUsageError;
}

}  // namespace pricemaps::batch
