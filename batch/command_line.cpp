/*
 * Turns the argument words into a CommandLine, or into one message that says what is wrong. Parse
 * walks the words once and sorts them into command words, plot options, analysis options and
 * general options, which it converts on the spot; ParseCommand then reads the command with its
 * arguments. Options tied to particular commands are judged after the walk, since the command may
 * follow them. Bad input is thrown as UsageError, which ParseCommandLine turns into a result
 * without a line.
 */
#include "batch/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "batch/tool_messages.h"
#include "maps/step_count.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

constexpr std::uint64_t kDefaultSaveSteps = 10000;

// Takes decimal digits only, over the full 64-bit range. The whole text must be consumed, so "12x"
// is refused at the x, as is a sign or a space; 18446744073709551616 is one too large and sets the
// error code.
std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, seed);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) {
    throw UsageError{"--seed " + text + ": the seed must be a whole number from 0 to 18446744073709551615"};
  }
  return seed;
}

// Refuses 2.5, because its floor is 2, and whatever lies below 0 or above 1e12; 1e12 itself
// passes. These tests come before WholeSteps, so the value it converts is known to be whole and in
// range.
std::uint64_t ParseSteps(const std::string& command, const std::string& text) {
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value || *value < 0 || *value != std::floor(*value) || *value > kMostSteps) {
    throw UsageError{command + ": the number of steps must be a whole number from 0 to 1e12, not '" +
                     text + "'"};
  }
  return WholeSteps(*value);
}

// Both ends belong to the range. The test is a negated one so that a NaN, for which both
// comparisons are false, would be refused as well.
double ParsePoint(const std::string& text) {
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value || !(*value >= 0 && *value <= 1)) {
    throw UsageError{"maps: the point '" + text + "' is not a number from 0 to 1"};
  }
  return *value;
}

// `rest` holds the words after the command and, for plot alone, the plot options behind them:
// Parse has already refused those options with other commands. Analysis options come separately
// and go to their own parser.
Command ParseCommand(const std::string& name, const std::vector<std::string>& rest,
                     const std::vector<std::string>& analysisOptions) {
  Command command;
  if (IsAnalysisCommand(name)) {
    command.kind = CommandKind::Analysis;
    std::string error;
    std::optional<AnalysisRequest> request = ParseAnalysisArguments(name, rest, analysisOptions, error);
    if (!request) throw UsageError{error};
    command.analysis = *request;
    return command;
  }
  // Both limits are inclusive. The call has to come before `rest` is indexed, since it is what
  // guarantees that rest[0] exists.
  auto expectArguments = [&](std::size_t least, std::size_t most, const char* usage) {
    if (rest.size() < least || rest.size() > most) {
      throw UsageError{name + ": " + (rest.size() < least ? "missing argument" : "too many arguments") +
                       " (usage: " + usage + ")"};
    }
  };
  if (name == "target" || name == "chain" || name == "split" || name == "check") {
    expectArguments(0, 0, name.c_str());
    command.kind = name == "target"  ? CommandKind::Target
                   : name == "chain" ? CommandKind::Chain
                   : name == "split" ? CommandKind::Split
                                     : CommandKind::Check;
  } else if (name == "upchain" || name == "downchain") {
    expectArguments(0, 0, name.c_str());
    command.kind = name == "upchain" ? CommandKind::UpChain : CommandKind::DownChain;
  } else if (name == "maps") {
    // The upper limit is one more than the number of points given, so it cannot be exceeded; only
    // an empty list is refused.
    expectArguments(1, rest.size() + 1, "maps X...");
    command.kind = CommandKind::Maps;
    for (const std::string& point : rest) command.points.push_back(ParsePoint(point));
  } else if (name == "path" || name == "density") {
    expectArguments(1, 1, name == "path" ? "path N" : "density N");
    command.kind = name == "path" ? CommandKind::Path : CommandKind::Density;
    command.steps = ParseSteps(name, rest[0]);
  } else if (name == "save") {
    expectArguments(1, 2, "save FILE [N]");
    command.kind = CommandKind::Save;
    if (rest[0].empty()) throw UsageError{"save: the file name is empty"};
    command.file = rest[0];
    // Leaving N out means 10000 steps, while an explicit 0 stays 0.
    command.steps = rest.size() == 2 ? ParseSteps(name, rest[1]) : kDefaultSaveSteps;
  } else if (name == "plot") {
    command.kind = CommandKind::Plot;
    std::string error;
    std::optional<FigureRequest> figure = ParsePlotArguments(rest, error);
    if (!figure) throw UsageError{error};
    command.figure = *figure;
  } else if (name == "fit") {
    expectArguments(1, 1, "fit N");
    command.kind = CommandKind::Fit;
    command.steps = ParseSteps(name, rest[0]);
    // The distances of no counts at all are no measure of anything.
    if (command.steps == 0) throw UsageError{"fit: the number of steps must be at least 1"};
  } else {
    throw UsageError{"unknown command '" + name + "'"};
  }
  return command;
}

// A word that starts with '-' and then a digit or a point is a negative number, an argument of
// the command ("path -5" is told that -5 is no number of steps), not an option.
bool IsNegativeNumberWord(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

// The list must include the flags too: Parse asks IsPlotFlag only about options accepted here, so
// a flag missing from it would be reported as unknown.
bool IsPlotOption(const std::string& option) {
  return option == "--size" || option == "--min-x" || option == "--max-x" || option == "--maps" ||
         option == "--coefficients" || option == "--title" || option == "--axes";
}

// The plot command's options that take no value.
bool IsPlotFlag(const std::string& option) { return option == "--axes"; }

// Stops at the first error, so one message covers the leftmost fault. Help and version return as
// soon as they are met, without reading on: "--help --bogus" shows the help, while "--bogus
// --help" is an error.
CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine line;
  // The command and its arguments. Options may stand before, between or after them; "--" ends
  // the options, so that every later word, even one starting with '-', belongs to the command.
  std::vector<std::string> words;
  std::vector<std::string> plotOptions;  // with their values, in the order given
  std::vector<std::string> analysisOptions;  // likewise
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // A lone "-" and an empty argument count as words of the command. The length test also makes
    // sure that arg[1] exists further down.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || IsNegativeNumberWord(arg)) {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h") {
      line.help = true;
      return line;
    }
    if (arg[1] != '-') throw UsageError{"unknown option '" + arg + "'"};
    // Both "--seed 5" and "--seed=5".
    const std::size_t equals = arg.find('=');
    // Without an equals sign, find gives npos and substr keeps the whole word. Only the first sign
    // splits, so "--set=a=5" gives the option --set and the value "a=5".
    const std::string option = arg.substr(0, equals);
    if (option == "--help") {
      line.help = true;
      return line;
    }
    if (option == "--version") {
      line.version = true;
      return line;
    }
    if (option == "--progress" || option == "--quiet") {
      if (equals != std::string::npos) throw UsageError{option + " takes no value"};
      line.progress = option == "--progress" ? ProgressMode::Forced : ProgressMode::Quiet;
      continue;
    }
    if (IsPlotOption(option)) {
      // The plot command reads its own options; they too may stand anywhere before "--".
      plotOptions.push_back(arg);
      if (equals == std::string::npos && !IsPlotFlag(option)) {
        if (k + 1 == args.size()) throw UsageError{"plot: " + option + ": missing value"};
        // The next word is the value whatever it looks like, so "--min-x -5" works and even "--"
        // would be taken. The increment keeps the loop from reading it a second time.
        plotOptions.push_back(args[++k]);
      }
      continue;
    }
    if (IsAnalysisOption(option)) {
      // Likewise the options of the commands that analyse a series or the chain.
      analysisOptions.push_back(arg);
      if (equals == std::string::npos && AnalysisOptionTakesValue(option)) {
        if (k + 1 == args.size()) throw UsageError{option + ": missing value"};
        analysisOptions.push_back(args[++k]);
      }
      continue;
    }
    if (option != "--load" && option != "--set" && option != "--initial" && option != "--seed") {
      throw UsageError{"unknown option '" + option + "'"};
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (k + 1 < args.size()) {
      value = args[++k];
    } else {
      throw UsageError{option + ": missing value"};
    }

    if (option == "--load") {
      if (value.empty()) throw UsageError{"--load: the file name is empty"};
      line.options.emplace_back(LoadFile{value});
    } else if (option == "--set") {
      std::string error;
      std::optional<NamedSetting> setting = ParseNamedSetting(value, error);
      if (!setting) throw UsageError{"--set " + error};
      line.options.emplace_back(SetValue{*setting});
    } else if (option == "--initial") {
      const std::optional<double> price = ParseDecimalNumber(value);
      if (!price) throw UsageError{"--initial " + value + ": the price must be a finite decimal number"};
      // Whether the price is in range depends on the model, so RunBatch checks that later and
      // quotes the text kept here.
      line.options.emplace_back(InitialPrice{*price, value});
    } else {
      line.options.emplace_back(Reseed{ParseSeed(value)});
    }
  }
  if (words.empty()) throw UsageError{"no command given"};
  // In "--title T chain" the fault shows only now that the command is known. The message cuts the
  // option at its equals sign, so it names --title without a value.
  if (!plotOptions.empty() && words[0] != "plot") {
    throw UsageError{"unknown option '" + plotOptions[0].substr(0, plotOptions[0].find('=')) +
                     "' (an option of the plot command only)"};
  }
  if (!analysisOptions.empty() && !IsAnalysisCommand(words[0])) {
    const std::string option = analysisOptions[0].substr(0, analysisOptions[0].find('='));
    throw UsageError{"unknown option '" + option + "' (an option of the " +
                     (option == "--counts" ? "estimate command" : option == "--from" ? "mixing command"
                                                                 : "estimate and calibrate commands") +
                     " only)"};
  }
  std::vector<std::string> rest(words.begin() + 1, words.end());
  // Plot options go behind the words wherever they stood: "--title T plot A" hands over A,
  // --title, T.
  rest.insert(rest.end(), plotOptions.begin(), plotOptions.end());
  line.command = ParseCommand(words[0], rest, analysisOptions);
  return line;
}

}  // namespace

// Only UsageError becomes a message; another exception, such as a failed allocation, passes
// through to the caller.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  try {
    return {Parse(args), {}};
  } catch (const UsageError& error) {
    return {std::nullopt, error.message};
  }
}

}  // namespace pricemaps::batch
