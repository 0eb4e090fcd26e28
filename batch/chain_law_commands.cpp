/*
 * Answers questions about first passage, the stationary law and the class structure of a Markov
 * chain of price cells, and tests a price series against the chain assumptions. Tables go to `out`
 * as CSV; refusals and closing summaries go to `err`. QuestionChain supplies the chain, from the
 * model or from a file; RunStationary calls it itself, while RunPassageLaw and RunClasses are
 * handed a chain. The question is put before the first byte of its table is written, so a refusal
 * leaves `out` empty. A completed table ends in FinishedTable, and a summary follows only if that
 * succeeded.
 */
#include "batch/chain_law_commands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "analysis/markov_assessment.h"
#include "analysis/question_refusals.h"
#include "analysis/questions/passage_law_questions.h"
#include "batch/analysis_commands.h"
#include "batch/batch_command.h"
#include "batch/csv_writer.h"
#include "batch/progress_line.h"
#include "batch/tool_messages.h"
#include "model/price_lookups.h"

namespace pricemaps::batch {
namespace {



// Closes a table and turns the result into an exit status. A write error, such as a full disk, may
// surface only at this last step, so callers must return this status rather than assume success.
int FinishedTable(CsvWriter& csv, std::ostream& err) {
  if (csv.Finish()) return kExitOk;
  err << kProgram << "cannot write the output\n";
  return kExitFileError;
}

// "from cell 101 into cell 150 (the cell of 15)"
std::string PassageWords(const analysis::CellChain& chain, const AnalysisRequest& request, int start) {
  // `start` counts cells from 0 while messages and tables count from 1: a start of 100 is printed
  // as cell 101.
  const int cell = PriceCell(chain.KK, request.price);
  return "from cell " + std::to_string(start + 1) + " into " +
         analysis::PassageTargetText(cell, PassageRegionOf(request), request.priceText);
}

// Prints the first-passage law one step at a time, up to request.passageSteps. The law object
// carries its position: Next() moves it on by one step, and Cumulative(), Step() and Later() are
// then read at that position, so their order relative to the loop matters.
int WriteLaw(const analysis::CellChain& chain, const AnalysisRequest& request, int start, std::ostream& out,
        std::ostream& err, const StopCheck& stop, const ProgressMaker& progress) {
  auto law = analysis::PassageLawQuestion(chain, start, {{request.price, request.priceText}, PassageRegionOf(request)});
  if (!law) return ReportRefusal(err, "passage", law.refusal());
  analysis::FirstPassageLaw& steps = const_cast<analysis::FirstPassageLaw&>(*law);
  // Row by row as the law is followed: ten million rows need not be held.
  const std::unique_ptr<ProgressLine> line = progress ? progress("passage --law", request.passageSteps) : nullptr;
  CsvWriter csv(out);
  csv.Text("step,probability,cumulative\n");
  for (std::uint64_t n = 1; n <= request.passageSteps; ++n) {
    // Next() must come before Cumulative() in the same row, so that both columns speak of step n.
    const double probability = steps.Next();
    csv.Whole(n);
    csv.Char(',');
    csv.Number(probability);
    csv.Char(',');
    csv.Number(steps.Cumulative());
    csv.Char('\n');
    // Flushing, redrawing the progress line and asking `stop` for each row would be slow, so they
    // are done once per kStopCheckSteps rows. A failed flush also ends the loop, sparing the rest
    // of a long computation whose output has nowhere to go.
    if (n % kStopCheckSteps == 0) {
      if (line) line->Update(n);
      if (!csv.Flush() || (stop && stop())) break;
    }
  }
  // The progress line is removed before any message below is written to `err`, so that the two do
  // not run together.
  if (line) line->Erase();
  // This row has no step number and no cumulative value; the trailing comma keeps it at three
  // columns, for example "never,0.25,".
  if (steps.Reach().maybeNever) {
    csv.Text("never,");
    csv.Number(steps.Never());
    csv.Text(",\n");
  }
  // A step count short of the request means the loop was broken off, by `stop` or by a failed
  // flush. A break on the very last row leaves the count complete, and FinishedTable then decides
  // the status.
  if (steps.Step() < request.passageSteps) {
    csv.Finish();
    err << kProgram << "passage: stopped after step " << steps.Step() << '\n';
    return kExitFileError;
  }
  const int written = FinishedTable(csv, err);
  if (written != kExitOk) return written;
  err << kProgram << "passage: " << PassageWords(chain, request, start) << ": the chance of arriving after step "
      << request.passageSteps << " is " << CsvNumberText(steps.Later()) << ", of never arriving "
      << CsvNumberText(steps.Never()) << (steps.Reach().startsInside ? " (the start lies inside: the passage is at step 0)" : "")
      << '\n';
  return kExitOk;
}

// Gives the chance of arriving within request.passageSteps steps as a single row, without the rows
// before it that WriteLaw would print. A "never" row follows if the start may miss the target;
// with two columns here it needs no trailing comma.
int WriteBy(const analysis::CellChain& chain, const AnalysisRequest& request, int start, std::ostream& out,
       std::ostream& err) {
  const auto by = analysis::PassageByQuestion(chain, start, {{request.price, request.priceText}, PassageRegionOf(request)},
                                              request.passageSteps, ThreadsOf(request));
  if (!by) return ReportRefusal(err, "passage", by.refusal());
  CsvWriter csv(out);
  csv.Text("step,cumulative\n");
  csv.Whole(request.passageSteps);
  csv.Char(',');
  csv.Number(by->cumulative);
  csv.Char('\n');
  if (by->maybeNever) {
    csv.Text("never,");
    csv.Number(by->never);
    csv.Char('\n');
  }
  return FinishedTable(csv, err);
}

// Prints, for each level asked for, the step at which the passage law reaches it. A level that is
// not reached is still an answer: its step stays empty, it is named on `err`, and the status
// remains kExitOk.
int WriteQuantiles(const analysis::CellChain& chain, const AnalysisRequest& request, int start, std::ostream& out,
              std::ostream& err) {
  std::vector<analysis::NumberArgument> levels;
  // levels and levelTexts run in parallel: the number is used for computing, the text for printing
  // the level as the user typed it. Both must have the same length and order.
  for (std::size_t k = 0; k < request.levels.size(); ++k) levels.push_back({request.levels[k], request.levelTexts[k]});
  const auto quantiles =
      analysis::PassageQuantilesQuestion(chain, start, {{request.price, request.priceText}, PassageRegionOf(request)}, levels,
                                         ThreadsOf(request));
  if (!quantiles) return ReportRefusal(err, "passage", quantiles.refusal());
  CsvWriter csv(out);
  csv.Text("level,step\n");
  std::string notReached;
  for (std::size_t k = 0; k < quantiles->levels.size(); ++k) {
    csv.Text(request.levelTexts[k]);
    csv.Char(',');
    if (quantiles->steps[k]) {
      csv.Whole(*quantiles->steps[k]);
    } else {
      // Collects the missing levels for one message: with 0.9 and 0.99 unreached it becomes "0.9,
      // 0.99".
      notReached += (notReached.empty() ? "" : ", ") + request.levelTexts[k];
    }
    csv.Char('\n');
  }
  const int written = FinishedTable(csv, err);
  if (written != kExitOk) return written;
  if (!notReached.empty()) {
    err << kProgram << "passage: " << PassageWords(chain, request, start) << ": level " << notReached
        << " not reached by 1e12 steps (the chance of never arriving is " << CsvNumberText(quantiles->never) << ")\n";
  }
  return kExitOk;
}

// Names the kind of cell i for the table. The two roles outside a class return early, because
// classOf may hold a negative number for them and must not be used as an index.
const char* ClassKindText(const analysis::ChainStructure& structure, int i) {
  switch (structure.role[static_cast<std::size_t>(i)]) {
    case analysis::StateRole::NeverLeft:
      return "never_left";
    case analysis::StateRole::Unvisited:
      return "unvisited";
    case analysis::StateRole::InClass:
      break;
  }
  return structure.classes[static_cast<std::size_t>(structure.classOf[static_cast<std::size_t>(i)])].recurrent
             ? "recurrent"
             : "transient";
}

}  // namespace

// Gets the chain a question is asked on: the model's own without --chain, otherwise one read from
// the file, or from standard input for "-". On failure the message is already on `err` and
// `status` is set; on success `status` is left untouched, so callers read it only when no chain
// comes back.
std::optional<analysis::CellChain> QuestionChain(const ModelState& m, const AnalysisRequest& request,
                                                 const char* command, std::ostream& err, int& status) {
  if (!request.chainFile) return analysis::ModelCellChain(m);
  const std::string& file = *request.chainFile;
  std::ifstream opened;
  if (file != "-") {
    // As the series reader: a directory, a pipe or a device is no chain file (opening a named pipe
    // that nobody writes into would wait for ever).
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      status = ReportFileError(err, std::string(command) + ": --chain " + file +
                                        (std::filesystem::exists(file, error) ? ": not a regular file"
                                                                              : ": cannot open the file"));
      return std::nullopt;
    }
    opened.open(file, std::ios::binary);
    if (!opened) {
      status = ReportFileError(err, std::string(command) + ": --chain " + file + ": cannot open the file");
      return std::nullopt;
    }
  }
  // `opened` is declared outside the branch above because this reference must stay valid while the
  // chain is read.
  std::istream& in = file == "-" ? std::cin : opened;
  auto chain = analysis::CellChainRead(in, m.KK);
  if (!chain) {
    // A file that cannot be opened is a file error, but one whose content is refused as a chain is
    // a usage error, so the two exit with different statuses.
    status = ReportUsageError(err, std::string(command) + ": --chain " + file + ": " + chain.refusal().text);
    return std::nullopt;
  }
  return *chain;
}

int RunPassageLaw(const analysis::CellChain& chain, const AnalysisRequest& request, int start, std::ostream& out,
                  std::ostream& err, const StopCheck& stop, const ProgressMaker& progress) {
  switch (request.passageAsk) {
    case PassageAsk::Law:
      return WriteLaw(chain, request, start, out, err, stop, progress);
    case PassageAsk::By:
      return WriteBy(chain, request, start, out, err);
    case PassageAsk::Quantiles:
      return WriteQuantiles(chain, request, start, out, err);
    // The mean has no table here; a request for it falls through to a usage status with nothing
    // printed.
    case PassageAsk::Mean:
      break;
  }
  return kExitUsageError;
}

int RunStationary(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err) {
  Eigen::VectorXd law;
  if (!request.chainFile) {
    // The model's chain already carries its stationary law in `pi`, so nothing is solved and no
    // refusal can arise; a chain from a file has to be asked.
    law = analysis::ModelCellChain(m).pi;
  } else {
    int status = kExitOk;
    const std::optional<analysis::CellChain> chain = QuestionChain(m, request, "stationary", err, status);
    if (!chain) return status;
    const auto stationary = analysis::StationaryQuestion(*chain);
    if (!stationary) return ReportRefusal(err, "stationary", stationary.refusal());
    law = *stationary;
  }
  CsvWriter csv(out);
  csv.Text("cell,probability\n");
  for (Eigen::Index k = 0; k < law.size(); ++k) {
    csv.Whole(static_cast<std::uint64_t>(k + 1));
    csv.Char(',');
    csv.Number(law(k));
    csv.Char('\n');
  }
  return FinishedTable(csv, err);
}

// Prints one row per cell with its class, then a summary on `err`. Fields that do not apply stay
// empty: an unvisited, non-absorbing cell 7 without a class gives "7,,unvisited,,no".
int RunClasses(const analysis::CellChain& chain, std::ostream& out, std::ostream& err) {
  const analysis::ChainStructure structure = analysis::ClassesQuestion(chain);
  CsvWriter csv(out);
  csv.Text("cell,class,kind,period,absorbing\n");
  int absorbing = 0, neverLeft = 0, unvisited = 0;
  for (int i = 0; i < static_cast<int>(structure.role.size()); ++i) {
    const int id = structure.classOf[static_cast<std::size_t>(i)];
    csv.Whole(static_cast<std::uint64_t>(i + 1));
    csv.Char(',');
    if (id >= 0) csv.Whole(static_cast<std::uint64_t>(id + 1));
    csv.Char(',');
    csv.Text(ClassKindText(structure, i));
    csv.Char(',');
    // The test on `id` must come first, since it guards the index; a period of 0 is printed as an
    // empty field.
    if (id >= 0 && structure.classes[static_cast<std::size_t>(id)].period > 0) {
      csv.Whole(static_cast<std::uint64_t>(structure.classes[static_cast<std::size_t>(id)].period));
    }
    // The text brings its own leading comma, which closes the period field even when that is
    // empty.
    csv.Text(structure.absorbing[static_cast<std::size_t>(i)] ? ",yes\n" : ",no\n");
    absorbing += structure.absorbing[static_cast<std::size_t>(i)] ? 1 : 0;
    neverLeft += structure.role[static_cast<std::size_t>(i)] == analysis::StateRole::NeverLeft ? 1 : 0;
    unvisited += structure.role[static_cast<std::size_t>(i)] == analysis::StateRole::Unvisited ? 1 : 0;
  }
  const int written = FinishedTable(csv, err);
  if (written != kExitOk) return written;
  int recurrent = 0, aperiodic = 0;
  for (const analysis::ChainClass& c : structure.classes) {
    recurrent += c.recurrent ? 1 : 0;
    // Only recurrent classes are counted as aperiodic, matching the summary, where that figure
    // stands in brackets after the recurrent count. The rest are transient: 3 classes with 2
    // recurrent leave 1.
    aperiodic += c.recurrent && c.period == 1 ? 1 : 0;
  }
  err << kProgram << "classes: " << structure.classes.size() << (structure.classes.size() == 1 ? " class: " : " classes: ")
      << recurrent << " recurrent ("
      << aperiodic << " aperiodic), " << structure.classes.size() - static_cast<std::size_t>(recurrent)
      << " transient; " << absorbing << " absorbing cells; " << neverLeft
      << " cells entered but never left and " << unvisited << " never visited (rows and columns all 0)\n";
  return kExitOk;
}

// Reads the series into cells, then tests them for order and homogeneity, one row per test. With
// simulations asked for, both header and rows gain a fifth column.
int RunAssess(const ModelState& m, const AnalysisRequest& request, std::ostream& out, std::ostream& err,
              const StopCheck& stop) {
  // Read as estimate reads it: a price outside [0, KK] has no cell, and refuses the series.
  analysis::SeriesCells series(m.KK);
  int status = kExitOk;
  const std::optional<analysis::SeriesRead> read = ReadRequestSeries(request, "assess", series, err, stop, status);
  if (!read) return status;
  const auto assessment = analysis::AssessQuestion(series, {request.parts, request.simulations, request.seed}, stop);
  // The read result and file name go along so that the refusal can name the file and the line of
  // the price to blame.
  if (!assessment) return ReportRefusal(err, "assess", assessment.refusal(), &*read, request.file);
  // Checked before the writer is made, so a stopped run prints no partial table.
  if (assessment->stopped) {
    err << kProgram << "assess: stopped\n";
    return kExitFileError;
  }
  const bool simulated = request.simulations > 0;
  CsvWriter csv(out);
  csv.Text(simulated ? "test,statistic,df,p_value,simulated_p_value\n" : "test,statistic,df,p_value\n");
  for (const auto& [name, test] : {std::pair<const char*, const analysis::ChiSquareTest*>{"order", &assessment->order},
                                   {"homogeneity", &assessment->homogeneity}}) {
    csv.Text(name);
    csv.Char(',');
    csv.Number(test->statistic);
    csv.Char(',');
    csv.Whole(static_cast<std::uint64_t>(test->df));
    csv.Char(',');
    csv.Number(test->pValue);
    if (simulated) {
      csv.Char(',');
      // simulatedPValue is dereferenced only under `simulated`; without simulations it need not
      // hold a value.
      csv.Number(*test->simulatedPValue);
    }
    csv.Char('\n');
  }
  return FinishedTable(csv, err);
}

}  // namespace pricemaps::batch
