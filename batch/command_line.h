#pragma once
// The arguments of pricemaps-batch, read into options (in the order given, before or after the
// command) and one command, before anything runs: every usage error that the arguments alone reveal is found here.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch/analysis_arguments.h"
#include "batch/plot_arguments.h"
#include "batch/progress_line.h"
#include "model/named_setting.h"

namespace pricemaps::batch {

// The most steps path, density and save accept: large enough for any real study, small enough
// that a run ends in hours, not years.
inline constexpr double kMostSteps = 1e12;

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
  std::string file;            // save
  FigureRequest figure;        // plot
  AnalysisRequest analysis;    // estimate, calibrate, passage, hitting, nstep, mixing
};

struct CommandLine {
  bool help = false;     // --help or -h: nothing else is done
  bool version = false;  // --version: likewise
  std::vector<Option> options;
  Command command;
  ProgressMode progress = ProgressMode::Auto;  // --progress, --quiet (the last one counts)
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;  // none on a usage error
  std::string error;                // the usage error, naming what is wrong
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace pricemaps::batch
