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
  out.flush();
  if (!out) {
    err << kProgram << "cannot write the output\n";
    return kExitFileError;
  }
  return kExitOk;
}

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
  std::size_t first = 0;
  for (std::size_t k = 0; k < series->prices.size(); ++k) {
    const double price = series->prices[k];
    if (!(price >= 0 && price <= m.KK)) {
      if (outside++ == 0) first = k;
    }
  }
  if (outside > 0) {
    return ReportUsageError(err, "estimate: " + request.file + ": line " + std::to_string(series->lines[first]) +
                               ": the price " + Number(series->prices[first]) + " lies outside [0, KK] (KK = " +
                               Number(m.KK) + "); " + std::to_string(outside) + " of the " +
                               std::to_string(series->prices.size()) +
                               " prices do, and the series is refused: set a KK that holds it (see calibrate)");
  }
  if (series->prices.size() < 2) {
    return ReportUsageError(err, "estimate: " + request.file + ": the series holds one price: no transition to count");
  }
  std::vector<int> states;
  states.reserve(series->prices.size());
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
    if (!(price > 0)) {
      return ReportUsageError(err, "calibrate: " + request.file + ": line " + std::to_string(series->lines[k]) +
                                 ": the price " + Number(price) +
                                 " is not above 0: a lognormal law has only positive prices");
    }
    largest = std::max(largest, price);
  }
  const analysis::LognormalFit fit = analysis::FitLognormal(series->prices);
  if (!(fit.sigma > 0)) {
    return ReportUsageError(err, "calibrate: " + request.file +
                               ": every price of the series is the same: the fitted sigma would be 0");
  }
  const double KK = analysis::CalibratedRangeEnd(fit, largest);
  if (Outcome law = analysis::BuildCalibratedLaw(fit, KK); !law) {
    return ReportNoAnswer(err, "calibrate: the fitted law (mu " + Number(fit.mu) + ", sigma " + Number(fit.sigma) +
                             ") cannot be built on 200 cells up to KK " + Number(KK) + ": " + law.reason);
  }
  std::string text = "mu,sigma,KK,prices,settings\n";
  text += Number(fit.mu) + ',' + Number(fit.sigma) + ',' + Number(KK) + ',' + std::to_string(fit.prices) +
          ",--set mu=" + Number(fit.mu) + " --set sigma=" + Number(fit.sigma) + " --set KK=" + Number(KK) + '\n';
  return Written(out, err, text);
}

// PRICE must lie in [0, KK] to have a cell.
bool InRange(const ModelState& m, double price) { return price >= 0 && price <= m.KK; }
std::string RangeText(const ModelState& m) { return "from 0 to KK (" + Number(m.KK) + ")"; }

int Passage(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  if (!InRange(m, request.price)) {
    return ReportUsageError(err, "passage: the price " + request.priceText + " must lie " + RangeText(m));
  }
  const int cell = PriceCell(m, request.price);
  const analysis::PassageTimes times = analysis::MeanPassageTimes(analysis::ModelChain(m), cell - 1);
  if (!times.stranded.empty()) {
    return ReportNoAnswer(err, "passage: from " + analysis::CellsText(times.stranded) + " the chain never reaches cell " +
                             std::to_string(cell) + " (the cell of " + request.priceText +
                             "): their passage time is infinite");
  }
  return Written(out, err, CellColumn("steps", times.steps));
}

int Hitting(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  if (!InRange(m, request.low) || !InRange(m, request.high)) {
    return ReportUsageError(err, "hitting: LOW (" + request.lowText + ") and HIGH (" + request.highText +
                               ") must lie " + RangeText(m));
  }
  const int low = PriceCell(m, request.low);
  const int high = PriceCell(m, request.high);
  if (low == high) {
    return ReportUsageError(err, "hitting: LOW (" + request.lowText + ") and HIGH (" + request.highText +
                               ") lie in the same cell " + std::to_string(low) + ": no cell lies between them");
  }
  const analysis::HittingProbabilities hitting = analysis::HighBeforeLow(analysis::ModelChain(m), low - 1, high - 1);
  if (!hitting.stranded.empty()) {
    return ReportNoAnswer(err, "hitting: from " + analysis::CellsText(hitting.stranded) + " the chain reaches neither cell " +
                             std::to_string(low) + " or below nor cell " + std::to_string(high) +
                             " or above: no probability of either first");
  }
  return Written(out, err, CellColumn("probability", hitting.probability));
}

// The cell the simulations start in from the initial price.
int StartCell(const ModelState& m, double initial) { return UnitCell(StartPoint(m, initial)); }

int NStep(const ModelState& m, const AnalysisRequest& request, double initial, std::ostream& out,
          std::ostream& err) {
  const Eigen::RowVectorXd law = analysis::LawAfterSteps(analysis::ModelChain(m), StartCell(m, initial) - 1, request.steps);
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
  const analysis::MixingTime mixing =
      request.fromAll ? analysis::WorstMixingTime(P, pi, request.eps)
                      : analysis::MixingTimeFrom(P, pi, StartCell(m, initial) - 1, request.eps);
  switch (mixing.status) {
    case analysis::MixingTime::Status::Reached:
      break;
    case analysis::MixingTime::Status::Reducible:
      return ReportNoAnswer(err, "mixing: the chain is reducible (some cell cannot reach some other): its law need "
                           "not approach the target law, and there is no mixing time");
    case analysis::MixingTime::Status::Periodic:
      return ReportNoAnswer(err, "mixing: the chain is periodic with period " + std::to_string(mixing.period) +
                               ": its law never settles, and there is no mixing time");
    case analysis::MixingTime::Status::BeyondLimit:
      return ReportNoAnswer(err, "mixing: from cell " + std::to_string(mixing.start + 1) +
                               " the total variation distance is still " + Number(mixing.distance) +
                               " after 1e12 steps, above " + Number(request.eps) +
                               ": the mixing time lies beyond 1e12 steps");
  }
  const double relaxation = analysis::ReversibleSpectralGap(m.transMatrix, m.targetProb).relaxationTime;
  std::string text = "cell,eps,steps,relaxation_time\n";
  text += std::to_string(mixing.start + 1) + ',' + Number(request.eps) + ',' + std::to_string(mixing.steps) +
          ',' + Number(relaxation) + '\n';
  return Written(out, err, text);
}

}  // namespace

int RunAnalysisCommand(const ModelState& m, const AnalysisRequest& request, double initial,
                       std::ostream& out, std::ostream& err, const StopCheck& stop) {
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
  return kExitUsageError;
}

}  // namespace pricemaps::batch
