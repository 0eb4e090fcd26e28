#pragma once
// The arguments of pricemaps-batch, read into options (in the order given, before or after the
// command) and one command, before anything runs: every usage error that the arguments alone
// reveal is found here. The options are the entries of batch/option_table.h; the commands, each
// with the reader of its words, those of a like table in command_line.cpp (CommandNames()). An
// option of the whole tool is read where it stands; an option of a command is read once the command
// is known, before the command's words, into the command's request (figure, analysis).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/analysis_arguments.h"
#include "batch/plot_arguments.h"
#include "batch/progress_line.h"
#include "batch/tool_messages.h"
#include "model/named_setting.h"

namespace pricemaps::batch {

struct LoadFile {
  std::string file;
};
struct SetValue {
  NamedSetting setting;
};
struct InitialPrice {
  double price = 0;
  std::string text;  // as given, for messages
};
struct Reseed {
  std::uint64_t seed = 0;
};
using Option = std::variant<LoadFile, SetValue, InitialPrice, Reseed>;

enum class CommandKind {
  Target, Chain, UpChain, DownChain, Split, Maps, Path, Density, Save, Check, Plot, Fit, Analysis };

struct Command {
  CommandKind kind = CommandKind::Target;
  std::vector<double> points;  // maps
  std::uint64_t steps = 0;     // path, density, save, fit
  bool exact = false;          // target --exact: the exact lognormal cell masses beside the cell law
  int chains = 1;              // density, fit, plot density: independent chains sharing the steps
  int threads = 0;             // and the threads they run on (0: every core)
  std::string file;            // save
  FigureRequest figure;        // plot
  AnalysisRequest analysis;    // estimate, calibrate, passage, hitting, nstep, mixing
};

struct CommandLine {
  bool help = false;     // --help or -h: nothing else is done
  bool version = false;  // --version: likewise
  std::vector<Option> options;  // --load, --set, --initial and --seed, in the order given
  Command command;
  ProgressMode progress = ProgressMode::Auto;  // --progress, --quiet (the last one counts)
  std::set<std::string_view> given;  // the names of the options given, for the rules between them
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;  // none on a usage error
  std::string error;                // the usage error, naming what is wrong
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The commands of the tool, by name.
const std::vector<std::string_view>& CommandNames();

// What the readers of the commands' words share. Each throws UsageError "COMMAND: ..." where the
// words break the rule.
// The number of words lies from `least` to `most`; `usage` is the command's usage line.
void ExpectWords(const std::string& command, const std::vector<std::string>& words, std::size_t least,
                 std::size_t most, const std::string& usage);
// A number of steps from `least` to 1e12 (model/input_rules.h).
std::uint64_t StepsWord(const std::string& command, const std::string& word, int least = 0);
// A file name that is not empty.
std::string FileNameWord(const std::string& command, const std::string& word);

}  // namespace pricemaps::batch
