#include "batch/batch_command.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <ostream>
#include <variant>

#include "batch/analysis_commands.h"
#include "batch/check_report.h"
#include "batch/command_line.h"
#include "batch/csv_output.h"
#include "batch/fit_command.h"
#if PRICEMAPS_FIGURES
#include "batch/figure_command.h"
#endif
#include "batch/help_text.h"
#include "batch/option_table.h"
#include "batch/progress_line.h"
#include "batch/split_chains_csv.h"
#include "batch/tool_messages.h"
#include "analysis/short_chains_warning.h"
#include "model/input_rules.h"
#include "model/model_state.h"
#include "model/work_cancelled.h"
#include "maps/fixed_start.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"
#include "runfile/run_file.h"

namespace pricemaps::batch {
namespace {

// What the options leave for the command besides the model itself.
struct OptionResult {
  int status = kExitOk;
  // Points into the option list given to ApplyOptions, so that list must outlive this result. Null
  // means that RunBatch keeps its default start.
  const InitialPrice* initial = nullptr;  // the last --initial, if any
};

// Applies the options one after another and stops at the first that fails, leaving the later ones
// unapplied. Repeats are allowed: after --initial 3 --initial 5 the pointer stands at 5, and each
// --seed replaces the generator. The initial price is not checked here, because a later --load or
// --set may still change the model it is checked against.
OptionResult ApplyOptions(ModelState& m, const std::vector<Option>& options, std::ostream& err) {
  OptionResult result;
  for (const Option& option : options) {
    if (const auto* load = std::get_if<LoadFile>(&option)) {
      m.fileName = load->file;
      if (Outcome read = ReadRunInputs(m); !read) {
        result.status = ReportFileError(err, read.reason);
        return result;
      }
    } else if (const auto* set = std::get_if<SetValue>(&option)) {
      if (Outcome applied = ApplyNamedSetting(m, set->setting); !applied) {
        result.status = ReportUsageError(err, "--set " + applied.reason);
        return result;
      }
    } else if (const auto* initial = std::get_if<InitialPrice>(&option)) {
      result.initial = initial;
    } else if (const auto* reseed = std::get_if<Reseed>(&option)) {
      m.random = RandomSource(reseed->seed);
    }
  }
  return result;
}

// Where the progress line of a long command goes, and whether it is wanted.
struct ProgressPlace {
  std::ostream& err;
  bool errIsTerminal;
  ProgressMode mode;

  std::unique_ptr<ProgressLine> Line(const char* what, std::uint64_t steps) const {
    return std::make_unique<ProgressLine>(err, errIsTerminal, mode, what, steps);
  }
};

// The command's name, as the user typed it.
const char* CommandWord(const Command& command) {
  switch (command.kind) {
    case CommandKind::Target: return "target";
    case CommandKind::Chain: return "chain";
    case CommandKind::UpChain: return "upchain";
    case CommandKind::DownChain: return "downchain";
    case CommandKind::Split: return "split";
    case CommandKind::Maps: return "maps";
    case CommandKind::Path: return "path";
    case CommandKind::Density: return "density";
    case CommandKind::Save: return "save";
    case CommandKind::Check: return "check";
    case CommandKind::Plot: return "plot";
    case CommandKind::Fit: return "fit";
    case CommandKind::Analysis:
      switch (command.analysis.kind) {
        case AnalysisKind::Estimate: return "estimate";
        case AnalysisKind::Calibrate: return "calibrate";
        case AnalysisKind::Likelihood: return "likelihood";
        case AnalysisKind::Assess: return "assess";
        case AnalysisKind::Passage: return "passage";
        case AnalysisKind::Hitting: return "hitting";
        case AnalysisKind::NStep: return "nstep";
        case AnalysisKind::Mixing: return "mixing";
        case AnalysisKind::Stationary: return "stationary";
        case AnalysisKind::Classes: return "classes";
      }
  }
  return "the command";
}

// Whether the command walks a path from the initial price, or asks the chain from the cell a path
// from it starts in.
bool UsesTheStart(const Command& command) {
  switch (command.kind) {
    case CommandKind::Analysis:
      return command.analysis.kind == AnalysisKind::NStep ||
             (command.analysis.kind == AnalysisKind::Passage && command.analysis.passageAsk != PassageAsk::Mean) ||
             (command.analysis.kind == AnalysisKind::Mixing && !command.analysis.fromAll);
    case CommandKind::Path:
    case CommandKind::Density:
    case CommandKind::Save:
    case CommandKind::Fit:
      return true;
    case CommandKind::Plot:
      return command.figure.walksFromStart;
    default:
      return false;
  }
}

// Independent chains too short to forget their start are counted as asked, with a warning.
void WarnOfShortChains(const ModelState& m, const char* what, std::uint64_t steps, int chains, std::ostream& err) {
  const std::string warning = analysis::ShortChainsWarning(m, steps, chains);
  if (!warning.empty()) err << "pricemaps-batch: " << what << ": " << warning << '\n';
}

int RunCommand(ModelState& m, const Command& command, double initial, std::ostream& out,
               std::ostream& err, const std::function<bool()>& interrupted,
               const ProgressPlace& progressPlace) {
  switch (command.kind) {
    case CommandKind::Target:
      WriteTargetCsv(m, command.exact, out);
      break;
    case CommandKind::Chain:
      WriteChainCsv(m, out);
      break;
    case CommandKind::UpChain:
      WriteUpChainCsv(m, out);
      break;
    case CommandKind::DownChain:
      WriteDownChainCsv(m, out);
      break;
    case CommandKind::Split:
      WriteSplitCsv(m, out);
      break;
    case CommandKind::Maps:
      WriteMapsCsv(m, command.points, out);
      break;
    case CommandKind::Path: {
      const auto progress = progressPlace.Line("path", command.steps);
      const bool finished = WritePathCsv(m, initial, command.steps, out,
                                         progress->CountingChecks(interrupted, kStopCheckSteps));
      progress->Erase();
      if (!finished && out) return ReportFileError(err, "path: interrupted");
      break;
    }
    case CommandKind::Density: {
      const auto progress = progressPlace.Line("density", command.steps);
      WarnOfShortChains(m, "density", command.steps, command.chains, err);
      const bool finished = WriteDensityCsv(m, initial, command.steps, command.chains, command.threads, out,
                                            progress->CountingChecks(interrupted, kStopCheckSteps));
      progress->Erase();
      if (!finished && out) return ReportFileError(err, "density: interrupted");
      break;
    }
    case CommandKind::Check:
      if (const int status = WriteCheckReport(m, out, err); status != kExitOk) {
        out.flush();
        return out ? status : ReportFileError(err, "cannot write the output");
      }
      break;
    case CommandKind::Save: {
      m.initialValue = initial;
      m.saveCount = static_cast<double>(command.steps);
      m.fileName = command.file;
      const auto progress = progressPlace.Line("save", command.steps);
      const Outcome saved = WriteRunFile(m, [&](double written) {
        progress->Update(static_cast<std::uint64_t>(written));
        return !(interrupted && interrupted());
      });
      progress->Erase();
      if (!saved) return ReportFileError(err, saved.reason);
      break;
    }
    case CommandKind::Plot:
#if PRICEMAPS_FIGURES
    {
      const auto progress = progressPlace.Line("plot", command.figure.steps);
      FigureRequest figure = command.figure;
      figure.chains = command.chains;
      figure.threads = command.threads;
      if (figure.kind == "density") WarnOfShortChains(m, "plot", figure.steps, figure.chains, err);
      return RunPlotCommand(m, figure, initial, err, interrupted, *progress);
    }
#else
      return ReportFileError(err, "plot: this pricemaps-batch was built without the windows' plots");
#endif
    case CommandKind::Analysis:
      return RunAnalysisCommand(m, command.analysis, initial, out, err, interrupted,
                                [&](const char* what, std::uint64_t total) { return progressPlace.Line(what, total); });
    case CommandKind::Fit: {
      const auto progress = progressPlace.Line("fit", command.steps);
      WarnOfShortChains(m, "fit", command.steps, command.chains, err);
      const bool finished = WriteFitCsv(m, initial, command.steps, command.chains, command.threads, out,
                                        progress->CountingChecks(interrupted, kStopCheckSteps));
      progress->Erase();
      if (!finished && out) return ReportFileError(err, "fit: interrupted");
      break;
    }
  }
  out.flush();
  if (!out) return ReportFileError(err, "cannot write the output");
  return kExitOk;
}

int RunParsedBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::function<bool()>& interrupted, bool errIsTerminal) {
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.line) return ReportUsageError(err, parsed.error);
  const CommandLine& line = *parsed.line;
  if (line.help || line.version) {
    out << (line.help ? HelpText() : VersionText());
    out.flush();
    return out ? kExitOk : ReportFileError(err, "cannot write the output");
  }

  // The model record holds the large matrices; it lives on the heap.
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  const OptionResult options = ApplyOptions(*m, line.options, err);
  if (options.status != kExitOk) return options.status;

  // The build of the lognormal window's "Continue", which refuses the same laws.
  const Outcome law = BuildUsableTargetDistribution(*m);
  if (!law) return ReportUsageError(err, "the target law cannot be built: " + law.reason);
  // A cell law far from the lognormal law it names is used as built, and the user hears so.
  if (!law.reason.empty()) SayOnStandardError(err, "warning: " + law.reason);
  RebuildModel(*m);

  double initial = m->KK / 2;
  if (options.initial != nullptr) {
    initial = options.initial->price;
    if (const Outcome within = CheckStartWithinRange(*m, initial); !within) {
      return ReportUsageError(err, RefusedValue("--initial", options.initial->text, within.reason).message);
    }
  }
  // A start that no map moves runs as given, but the path never moves: the user hears so, also
  // where the chain is asked from its cell (the chain's cell 200 moves, the path does not).
  const Outcome warning = FixedStartWarning(*m, initial);
  if (!warning.reason.empty() && UsesTheStart(line.command)) {
    SayOnStandardError(err, "warning: " + warning.reason);
  }
  // The core's long loops poll the process's cancellation token, which a stop signal sets; they
  // stop by throwing, before anything of their answer has been written.
  // calibrate --dynamics keeps a KK that a --set gave, draws its bootstrap from the seed of --seed
  // (else the tool's fixed start), and runs on the threads of --threads.
  Command command = line.command;
  command.analysis.seed = RandomSource::kStartSeed;
  for (const Option& option : line.options) {
    if (const auto* set = std::get_if<SetValue>(&option); set && set->setting.name == SettingName::KK) {
      command.analysis.givenKK = m->KK;
    }
    if (const auto* seed = std::get_if<Reseed>(&option)) command.analysis.seed = seed->seed;
  }
  command.analysis.threads = command.threads;
  try {
    return RunCommand(*m, command, initial, out, err, interrupted,
                      ProgressPlace{err, errIsTerminal, line.progress});
  } catch (const WorkCancelled&) {
    return ReportFileError(err, std::string(CommandWord(line.command)) + ": interrupted");
  }
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::function<bool()>& interrupted, bool errIsTerminal) {
  // Memory that a command asks for in proportion to its input (a long series, many steps kept)
  // may be more than the system gives. The work is then abandoned as any failed work is: what it
  // holds is freed and its temporary files are removed on the way out, and one line says why.
  try {
    return RunParsedBatch(args, out, err, interrupted, errIsTerminal);
  } catch (const std::bad_alloc&) {
    return ReportFileError(err, kOutOfMemoryText);
  } catch (const std::length_error&) {
    return ReportFileError(err, kOutOfMemoryText);
  }
}

}  // namespace pricemaps::batch
