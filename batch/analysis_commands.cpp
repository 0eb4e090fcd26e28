/*
 * Answers an analysis request by reading its input, putting the question to the analysis functions
 * and printing the answer as CSV. Questions about a price series stream the file into a sink,
 * which is then handed to the question; passage, hitting, nstep, mixing and classes share one
 * chain that the dispatcher fetches first. The handlers here build the table as a string, write
 * it, and only then put their closing remarks on the error stream, so the two never mix. What they
 * return is an exit status, and a refusal or a failed read gives a message in place of the table.
 */
#include "batch/analysis_commands.h"

#include <Eigen/Core>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/log_price_moments.h"
#include "analysis/price_series_reader.h"
#include "analysis/question_refusals.h"
#include "analysis/questions/chain_questions.h"
#include "analysis/questions/dynamics_questions.h"
#include "analysis/questions/passage_law_questions.h"
#include "analysis/questions/series_questions.h"
#include "analysis/transition_tally.h"
#include "batch/batch_command.h"
#include "batch/chain_law_commands.h"
#include "batch/csv_writer.h"
#include "batch/progress_line.h"
#include "batch/tool_messages.h"
#include "runfile/run_file.h"

namespace pricemaps::batch {
namespace {

// Numbers of the tables and of the messages alike: a zero as 0, never -0 (batch/csv_writer.h).
std::string Number(double value) { return CsvNumberText(value); }

// The table is built whole before any of it is written, so that a failure prints nothing.
int Written(std::ostream& out, std::ostream& err, const std::string& table) {
  out << table;
  // The flush makes the test below mean something: without it the bytes could still sit in the
  // stream's buffer, and a full disk would go unnoticed.
  out.flush();
  if (!out) {
    err << kProgram << "cannot write the output\n";
    return kExitFileError;
  }
  return kExitOk;
}

// A count of transitions, a whole number below the length of the series, in all its digits as
// density writes its counts: 25000000, not the shorter 2.5e+07.
std::string Count(double count) { return std::to_string(static_cast<std::uint64_t>(count)); }

// The vector counts from 0 and the cells from 1, so values(0) is printed on the row of cell 1.
std::string CellColumn(const char* name, const Eigen::VectorXd& values) {
  std::string table = std::string("cell,") + name + "\n";
  for (Eigen::Index k = 0; k < values.size(); ++k) {
    table += std::to_string(k + 1) + ',' + Number(values(k)) + '\n';
  }
  return table;
}

// Questions about a chain leave out the last two arguments. Those about a series pass them, so
// that the message can name the file and the line.
int Refused(std::ostream& err, const std::string& command, const analysis::Refusal& refusal,
            const analysis::SeriesRead* read = nullptr, const std::string& file = {}) {
  return ReportRefusal(err, command, refusal, read, file);
}

// An empty result means that the message is already printed and status is set: the caller returns
// status and prints nothing more.
std::optional<analysis::SeriesRead> Series(const AnalysisRequest& request, const char* command,
                                           analysis::PriceSink& sink, std::ostream& err, const StopCheck& stop,
                                           int& status) {
  return ReadRequestSeries(request, command, sink, err, stop, status);
}

// The transitions are counted as the file is read, in the memory of one table whatever its length.
int Estimate(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err,
             const StopCheck& stop) {
  int status = kExitOk;
  // Only KK is taken from the model, as it fixes the cells; the model's other values play no part
  // in the estimate.
  analysis::TransitionTally tally(m.KK);
  const std::optional<analysis::SeriesRead> read = Series(request, "estimate", tally, err, stop, status);
  if (!read) return status;
  const auto estimate = analysis::EstimateQuestion(tally);
  if (!estimate) return Refused(err, "estimate", estimate.refusal(), &*read, request.file);

  const Eigen::MatrixXd& table = request.counts ? estimate->counts : estimate->probabilities;
  std::string text = "cell";
  // With NN = 200 the table has 201 lines of 201 fields: the header, then one line for each cell
  // the price leaves, its number first. The entry table(0, 4) stands on the line of cell 1 in
  // column 5.
  for (int j = 1; j <= NN; ++j) text += ',' + std::to_string(j);
  text += '\n';
  for (int i = 0; i < NN; ++i) {
    text += std::to_string(i + 1);
    for (int j = 0; j < NN; ++j) text += ',' + (request.counts ? Count(table(i, j)) : Number(table(i, j)));
    text += '\n';
  }
  const int written = Written(out, err, text);
  if (written != kExitOk) return written;
  // The 0 is fixed text and not tally.Outside(). It relies on EstimateQuestion refusing a series
  // with a price outside [0, KK], and has to change if that rule does.
  err << kProgram << "estimate: " << estimate->transitions << " transitions read from " << tally.Prices()
      << " prices; 0 prices outside [0, KK] (none clamped: such a price refuses the series); "
      << estimate->rowsNeverLeft << " of " << NN << " rows never left (all 0)\n";
  // More than one class means that some pair of visited cells cannot be reached from each other
  // both ways. This is a remark on a valid table, so the status stays kExitOk.
  if (estimate->communicatingClasses > 1) {
    SayOnStandardError(err, "estimate: " + analysis::ReducibleEstimateText(estimate->visitedStates,
                                                                           estimate->communicatingClasses));
  }
  return kExitOk;
}

// The law's moments are taken as the file is read, so calibrate holds no price either.
int Calibrate(const AnalysisRequest& request, std::ostream& out, std::ostream& err, const StopCheck& stop) {
  int status = kExitOk;
  analysis::LogPriceMoments moments;
  const std::optional<analysis::SeriesRead> read = Series(request, "calibrate", moments, err, stop, status);
  if (!read) return status;
  const auto calibration = analysis::CalibrateQuestion(moments);
  if (!calibration) return Refused(err, "calibrate", calibration.refusal(), &*read, request.file);
  const analysis::LognormalFit& fit = calibration->fit;
  const double KK = calibration->KK;
  std::string text = "mu,sigma,KK,prices,settings\n";
  // The last field repeats the three numbers as options ready to be pasted into another command.
  // They go through Number both times, so the texts agree, and the options are parted by spaces,
  // since a comma would split the field.
  text += Number(fit.mu) + ',' + Number(fit.sigma) + ',' + Number(KK) + ',' + std::to_string(fit.prices) +
          ",--set mu=" + Number(fit.mu) + " --set sigma=" + Number(fit.sigma) + " --set KK=" + Number(KK) + '\n';
  return Written(out, err, text);
}

// A row of cells: a number, or nothing where it does not apply.
std::string Cell(const std::optional<double>& value) { return value ? Number(*value) : std::string(); }

// The series' transitions under the model's chain, beside the free chain's (name,value rows).
int Likelihood(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err,
               const StopCheck& stop) {
  int status = kExitOk;
  analysis::KeptPrices kept;
  const std::optional<analysis::SeriesRead> read = Series(request, "likelihood", kept, err, stop, status);
  if (!read) return status;
  const auto report = analysis::LikelihoodQuestion(kept, m);
  if (!report) return Refused(err, "likelihood", report.refusal(), &*read, request.file);
  std::string text = "name,value\n";
  for (const analysis::ResultRow& row : analysis::LikelihoodRows(*report)) {
    text += row.name + ',' + Cell(row.value) + '\n';
    // The report knows a transition by its place in the series, and only the reader's line table
    // can turn that into a line of the file. The row is therefore added here, right after the
    // count it belongs to. It is printed with an empty value when there is no such transition, so
    // that the set of rows stays the same.
    if (row.name == "zero_probability_transitions") {
      const std::optional<std::size_t> first = report->model.firstZeroPlace;
      text += "first_zero_probability_line," +
              (first ? std::to_string(read->lines.LineOf(*first)) : std::string()) + '\n';
    }
  }
  const int written = Written(out, err, text);
  // A transition of probability 0 is no failure: the remark follows only a table that was written,
  // and the status stays kExitOk.
  if (written == kExitOk && report->model.firstZeroPlace) {
    err << kProgram << "likelihood: " << analysis::SeriesName(request.file) << ": line "
        << read->lines.LineOf(*report->model.firstZeroPlace) << ": the first of "
        << report->model.zeroProbabilityTransitions
        << " transitions the model gives probability 0 (a jump wider than its band, s = " << m.s << ")\n";
  }
  return written;
}

// The run data file of the fitted model, continuing from the series' last price.
Outcome SaveFittedModel(const analysis::DynamicsAnswer& answer, double lastPrice, const std::string& file) {
  auto fitted = std::make_unique<ModelState>();
  if (Outcome built = analysis::BuildFittedModel(*fitted, answer.fit, answer.KK); !built) return built;
  // The clamp keeps the start inside the model's range whatever the series ended on: with a KK of
  // 120, a last price of 130 is saved as 120.
  fitted->initialValue = std::min(std::max(lastPrice, 0.0), answer.KK);
  // WriteRunFile is handed the state alone, so the destination has to be set in it before the
  // call.
  fitted->fileName = file;
  return WriteRunFile(*fitted);
}

// mu, sigma, s, c and d fitted to the series' transitions; a table of name,value,stderr,low,high.
int CalibrateDynamics(const AnalysisRequest& request, std::ostream& out, std::ostream& err, const StopCheck& stop,
                      const ProgressMaker& progress) {
  int status = kExitOk;
  analysis::KeptSeries series;
  const std::optional<analysis::SeriesRead> read = Series(request, "calibrate", series, err, stop, status);
  if (!read) return status;
  analysis::DynamicsRequest dynamics;
  dynamics.shape = request.freeShape ? analysis::DynamicsShape::Free : analysis::DynamicsShape::Constant;
  dynamics.s = request.s;
  // Left empty when no KK was given, which leaves KK to be calibrated from the series.
  dynamics.KK = request.givenKK;
  dynamics.bootstrap = request.bootstrap;
  dynamics.seed = request.seed;
  dynamics.threads = ThreadsOf(request);

  // The line follows the fits of the choice of s, then the bootstrap's refits.
  std::unique_ptr<ProgressLine> line;
  std::size_t lineTotal = 0;
  analysis::WorkControl control;
  // An empty StopCheck means that nothing can interrupt the run, and calling it would throw, so it
  // is tested before each call.
  control.cancelled = [&] { return stop && stop(); };
  control.progress = [&](std::size_t done, std::size_t total) {
    if (!progress) return;
    // A changed total marks the next stage. If the fits report a total of 12 and the refits then
    // 200, the line for 12 is erased and a new one is made for 200; calls with the same total only
    // update the line.
    if (!line || total != lineTotal) {
      if (line) line->Erase();
      line = progress(total == static_cast<std::size_t>(request.bootstrap) && request.bootstrap > 0
                          ? "calibrate --bootstrap (refits)"
                          : "calibrate --dynamics (fits)",
                      total);
      lineTotal = total;
    }
    line->Update(done);
  };
  const auto answer = analysis::DynamicsFitQuestion(series, dynamics, control);
  // Erased before any message or table is written, so that none of them lands beside a leftover
  // progress line.
  if (line) line->Erase();
  // Asked before the answer is looked at: a cancelled fit may come back as a refusal or as an
  // answer, and either way it is reported as interrupted. A stop that arrives just after the last
  // fit discards the answer too.
  if (stop && stop()) return ReportFileError(err, "calibrate: interrupted");
  if (!answer) return Refused(err, "calibrate", answer.refusal(), &*read, request.file);

  std::string text = "name,value,stderr,low,high\n";
  for (const analysis::ResultRow& row : analysis::FitRows(*answer)) {
    // A row's text, when it has one, takes the place of its number. Missing values leave their
    // fields empty, so each row keeps five: one with only the value 3 ends in ",3,,,".
    text += row.name + ',' + (row.text.empty() ? Cell(row.value) : row.text) + ',' + Cell(row.standardError) + ',' +
            Cell(row.low) + ',' + Cell(row.high) + '\n';
  }
  // Saved before the table is printed, so a failed save leaves the output empty. The reverse does
  // not hold: if writing the table fails, the run data file is already there.
  if (!request.saveFile.empty()) {
    // back() on an empty vector is undefined, so without a kept price the model starts from the
    // middle of [0, KK].
    const double last = series.kept.prices.empty() ? answer->KK / 2 : series.kept.prices.back();
    if (Outcome saved = SaveFittedModel(*answer, last, request.saveFile); !saved) {
      return ReportFileError(err, "calibrate: " + saved.reason);
    }
  }
  const int written = Written(out, err, text);
  if (written != kExitOk) return written;
  for (const std::string& note : answer->fit.notes) err << kProgram << "calibrate: " << note << '\n';
  // The note that says nothing was asked for is recognised by its exact wording, so this text has
  // to stay equal to the one the fit writes.
  if (!answer->fit.standardErrorNote.empty() && answer->fit.standardErrorNote != "standard errors were not asked for") {
    err << kProgram << "calibrate: " << answer->fit.standardErrorNote << '\n';
  }
  if (answer->bootstrap) {
    err << kProgram << "calibrate: bootstrap of " << answer->bootstrap->replicates << " replicates, seed "
        << request.seed;
    if (answer->bootstrap->notConverged > 0) {
      err << "; " << answer->bootstrap->notConverged << " refits ended by their count of evaluations";
    }
    err << '\n';
  }
  return kExitOk;
}

// The price travels with its text as typed, so that a refusal can quote the user's own words;
// hitting does the same with its two bounds.
int Passage(const analysis::CellChain& chain, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  const auto times = analysis::PassageQuestion(chain, {request.price, request.priceText}, PassageRegionOf(request));
  if (!times) return Refused(err, "passage", times.refusal());
  const int written = Written(out, err, CellColumn("steps", times->steps));
  if (written == kExitOk && times->beyondLargest > 0) {
    SayOnStandardError(err, "passage: " + analysis::BeyondLargestText(times->beyondLargest, false));
  }
  return written;
}

// Takes no initial price, unlike nstep and mixing: the table has a row for each cell instead.
int Hitting(const analysis::CellChain& chain, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  const auto hitting = analysis::HittingQuestion(chain, {request.low, request.lowText},
                                                 {request.high, request.highText});
  if (!hitting) return Refused(err, "hitting", hitting.refusal());
  return Written(out, err, CellColumn("probability", hitting->probability));
}

int NStep(const analysis::CellChain& chain, const AnalysisRequest& request, double initial, std::ostream& out,
          std::ostream& err) {
  // The chain's own KK is used and not the model's, since a chain read with --chain stands in for
  // the model's. The state counts from 0.
  const int start = analysis::StartState(chain.KK, initial);
  // The row of a cell that was never left is all 0, so a step from it passes no probability on and
  // the law after it would sum to less than 1. This is asked before any step is taken.
  if (const auto blind = analysis::RowsNeverLeftFrom(chain, start)) return Refused(err, "nstep", *blind);
  const auto after = analysis::NStepQuestion(chain, start, request.steps, ThreadsOf(request));
  if (!after) return Refused(err, "nstep", after.refusal());
  // The law is a row vector, the form that is multiplied by the matrix from the left; CellColumn
  // takes a column.
  const int written = Written(out, err, CellColumn("probability", after->law.transpose()));
  if (written != kExitOk) return written;
  // An empty pi marks a chain without one stationary law. The law after N steps exists all the
  // same, so only the distance is left out and the command still succeeds.
  if (chain.pi.size() == 0) {
    err << kProgram << "nstep: the chain has no one stationary law: no distance to it\n";
  } else {
    err << kProgram << "nstep: total variation distance to the " << (request.chainFile ? "chain's stationary" : "target")
        << " law after " << request.steps << " steps: " << Number(after->distance) << '\n';
  }
  return kExitOk;
}

int Mixing(const analysis::CellChain& chain, const AnalysisRequest& request, double initial, std::ostream& out,
           std::ostream& err) {
  // With --from all no start is passed, and mixing.start then tells which cell the printed row is
  // for.
  const std::optional<int> start =
      request.fromAll ? std::nullopt : std::optional<int>(analysis::StartState(chain.KK, initial));
  // Unlike nstep, mixing cannot go on without a stationary law, as it measures the distance to it.
  // The reason is borrowed from StationaryQuestion, which relies on that question refusing
  // whenever pi is empty.
  if (chain.pi.size() == 0) return Refused(err, "mixing", analysis::StationaryQuestion(chain).refusal());
  const auto answer = analysis::MixingQuestion(chain, start, {request.eps, request.epsText}, ThreadsOf(request));
  if (!answer) return Refused(err, "mixing", answer.refusal());
  const analysis::MixingTime& mixing = answer->mixing;
  std::string text = "cell,eps,steps,relaxation_time\n";
  // A start of 99 is printed as cell 100.
  text += std::to_string(mixing.start + 1) + ',' + Number(request.eps) + ',' + std::to_string(mixing.steps) +
          ',' + Number(answer->relaxationTime) + '\n';
  return Written(out, err, text);
}

}  // namespace

// Builds the message from the outside in: the command, then for a refusal about the series its
// name, then the line if the refusal points at a price and the caller passed what was read, then
// the reason. Without `read` a place in the series cannot be turned into a line, so it is left
// out.
int ReportRefusal(std::ostream& err, const std::string& command, const analysis::Refusal& refusal,
                  const analysis::SeriesRead* read, const std::string& file) {
  using Kind = analysis::Refusal::Kind;
  std::string message = command + ": ";
  if (refusal.kind == Kind::Series) {
    message += analysis::SeriesName(file) + ": ";
    if (refusal.price && read) message += "line " + std::to_string(read->lines.LineOf(*refusal.price)) + ": ";
  }
  message += refusal.text;
  // A question that has no answer is reported apart from the other kinds, which count as usage
  // errors, a refused series among them.
  return refusal.kind == Kind::NoAnswer ? ReportNoAnswer(err, message) : ReportUsageError(err, message);
}

// The sink is filled while the file is read, so after a failure it may hold the first part of the
// series and must not be used. `status` is written only on failure; callers set it to kExitOk
// beforehand.
std::optional<analysis::SeriesRead> ReadRequestSeries(const AnalysisRequest& request, const char* command,
                                           analysis::PriceSink& sink, std::ostream& err, const StopCheck& stop,
                                           int& status) {
  analysis::SeriesRead read =
      analysis::ReadPriceSeriesFile(request.file, {request.column, request.skipMissing}, sink, stop);
  if (!read.ok()) {
    const std::string message = std::string(command) + ": " + read.error;
    // Content that cannot be read as a series is a usage error; the other failed reads are
    // reported as file errors.
    status = read.status == analysis::SeriesRead::Status::Malformed ? ReportUsageError(err, message)
                                                                    : ReportFileError(err, message);
    return std::nullopt;
  }
  if (request.skipMissing) {
    // Printed even when nothing was skipped, as "0 missing values skipped", so that --skip-missing
    // always states its effect.
    SayOnStandardError(err, std::string(command) + ": " + analysis::SeriesName(request.file) + ": " +
                                std::to_string(read.skipped) +
                                (read.skipped == 1 ? " missing value" : " missing values") + " skipped");
  }
  return read;
}

int RunAnalysisCommand(const ModelState& m, const AnalysisRequest& request, double initial,
                       std::ostream& out, std::ostream& err, const StopCheck& stop, const ProgressMaker& progress) {
  // The kinds that do not use the shared chain are answered first, so that reading a price series
  // never fetches a chain. Stationary belongs here too, as RunStationary is given the model and
  // the request.
  switch (request.kind) {
    case AnalysisKind::Estimate:
      return Estimate(m, request, out, err, stop);
    case AnalysisKind::Calibrate:
      return request.dynamics ? CalibrateDynamics(request, out, err, stop, progress) : Calibrate(request, out, err, stop);
    case AnalysisKind::Likelihood:
      return Likelihood(m, request, out, err, stop);
    case AnalysisKind::Assess:
      return RunAssess(m, request, out, err, stop);
    case AnalysisKind::Stationary:
      return RunStationary(m, request, out, err);
    default:
      break;
  }
  int status = kExitOk;
  // The last name needs no test: the first switch has returned for the kinds it handles, which
  // leaves classes.
  const char* command = request.kind == AnalysisKind::Passage   ? "passage"
                        : request.kind == AnalysisKind::Hitting ? "hitting"
                        : request.kind == AnalysisKind::NStep   ? "nstep"
                        : request.kind == AnalysisKind::Mixing  ? "mixing"
                                                                : "classes";
  // An empty chain ends the command with the status that QuestionChain set, before any table is
  // begun.
  const std::optional<analysis::CellChain> chain = QuestionChain(m, request, command, err, status);
  if (!chain) return status;
  switch (request.kind) {
    case AnalysisKind::Passage:
      // The mean is tabled for every starting cell and so needs no start; the law, its cumulative
      // and its quantiles are asked from the cell of the initial price.
      if (request.passageAsk != PassageAsk::Mean) {
        return RunPassageLaw(*chain, request, analysis::StartState(chain->KK, initial), out, err, stop, progress);
      }
      return Passage(*chain, request, out, err);
    case AnalysisKind::Hitting:
      return Hitting(*chain, request, out, err);
    case AnalysisKind::NStep:
      return NStep(*chain, request, initial, out, err);
    case AnalysisKind::Mixing:
      return Mixing(*chain, request, initial, out, err);
    case AnalysisKind::Classes:
      return RunClasses(*chain, out, err);
    default:
      break;
  }
  // Each kind of the enum has returned by now. A kind added without a case in either switch would
  // end here, after a chain was fetched for it under the name "classes".
  return kExitUsageError;
}

}  // namespace pricemaps::batch
