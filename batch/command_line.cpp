#include "batch/command_line.h"

#include <algorithm>
#include <cctype>

#include "batch/option_table.h"
#include "model/decimal_text.h"
#include "model/input_rules.h"

namespace pricemaps::batch {
namespace {

constexpr std::uint64_t kDefaultSaveSteps = 10000;

// Reads the command's words into line.command, which holds what its options gave.
using WordsReader = void (*)(const std::string& name, const std::vector<std::string>& words, CommandLine& line);

struct CommandRule {
  std::string_view name;
  CommandKind kind;
  WordsReader read;  // null: a command of no words
};

void ReadMapPoints(const std::string& name, const std::vector<std::string>& words, CommandLine& line) {
  Command& command = line.command;
  ExpectWords(name, words, 1, words.size() + 1, "maps X...");
  for (const std::string& word : words) {
    const std::optional<double> x = ParseDecimalNumber(word);
    if (const Outcome point = CheckMapPoint(x, word); !point) throw UsageError{name + ": " + point.reason};
    command.points.push_back(*x);
  }
}

void ReadSteps(const std::string& name, const std::vector<std::string>& words, CommandLine& line) {
  Command& command = line.command;
  ExpectWords(name, words, 1, 1, name + " N");
  command.steps = StepsWord(name, words[0]);
}

void ReadSave(const std::string& name, const std::vector<std::string>& words, CommandLine& line) {
  Command& command = line.command;
  ExpectWords(name, words, 1, 2, "save FILE [N]");
  command.file = FileNameWord(name, words[0]);
  command.steps = words.size() == 2 ? StepsWord(name, words[1]) : kDefaultSaveSteps;
}

void ReadFit(const std::string& name, const std::vector<std::string>& words, CommandLine& line) {
  Command& command = line.command;
  ReadSteps(name, words, line);
  if (const Outcome measured = CheckFitSteps(command.steps); !measured) throw UsageError{name + ": " + measured.reason};
}

// The plot checks the options given against the figure's kind.
void ReadPlot(const std::string&, const std::vector<std::string>& words, CommandLine& line) {
  ReadPlotWords(words, line.given, line.command.figure);
}

void ReadAnalysis(const std::string& name, const std::vector<std::string>& words, CommandLine& line) {
  ReadAnalysisWords(name, words, line.command.analysis);
}

const std::vector<CommandRule>& CommandTable() {
  static const std::vector<CommandRule> table = {
      {"target", CommandKind::Target, nullptr},
      {"chain", CommandKind::Chain, nullptr},
      {"upchain", CommandKind::UpChain, nullptr},
      {"downchain", CommandKind::DownChain, nullptr},
      {"split", CommandKind::Split, nullptr},
      {"check", CommandKind::Check, nullptr},
      {"maps", CommandKind::Maps, ReadMapPoints},
      {"path", CommandKind::Path, ReadSteps},
      {"density", CommandKind::Density, ReadSteps},
      {"save", CommandKind::Save, ReadSave},
      {"plot", CommandKind::Plot, ReadPlot},
      {"fit", CommandKind::Fit, ReadFit},
      {"estimate", CommandKind::Analysis, ReadAnalysis},
      {"calibrate", CommandKind::Analysis, ReadAnalysis},
      {"likelihood", CommandKind::Analysis, ReadAnalysis},
      {"assess", CommandKind::Analysis, ReadAnalysis},
      {"passage", CommandKind::Analysis, ReadAnalysis},
      {"hitting", CommandKind::Analysis, ReadAnalysis},
      {"nstep", CommandKind::Analysis, ReadAnalysis},
      {"mixing", CommandKind::Analysis, ReadAnalysis},
      {"stationary", CommandKind::Analysis, ReadAnalysis},
      {"classes", CommandKind::Analysis, ReadAnalysis},
  };
  return table;
}

// A word that starts with '-' and then a digit or a point is a negative number, an argument of
// the command ("path -5" is told that -5 is no number of steps), not an option.
bool IsNegativeNumberWord(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

// An option of a command as the arguments gave it, read once the command is known.
struct CommandOption {
  const OptionRule* rule;
  std::optional<std::string> value;  // none: "--flag" alone, or a value missing at the end
};

// The option's value as "--name=VALUE" or as the next word; none for a flag.
std::optional<std::string> ValueOf(const OptionRule& rule, const std::string& arg, std::size_t equals,
                                   const std::vector<std::string>& args, std::size_t& k) {
  if (equals != std::string::npos) return arg.substr(equals + 1);
  if (rule.takesValue && k + 1 < args.size()) return args[++k];
  return std::nullopt;
}

// Reads one option by its rule: "NAME: missing value", "NAME takes no value", or the rule's own.
void ReadOption(const OptionRule& rule, const std::optional<std::string>& value, CommandLine& line) {
  if (rule.takesValue && !value) throw UsageError{std::string(rule.name) + ": missing value"};
  if (!rule.takesValue && value) throw UsageError{std::string(rule.name) + " takes no value"};
  rule.read(rule.name, value.value_or(""), line);
  line.given.insert(rule.name);
}

CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine line;
  // The command and its arguments. Options may stand before, between or after them; "--" ends
  // the options, so that every later word, even one starting with '-', belongs to the command.
  std::vector<std::string> words;
  std::vector<CommandOption> commandOptions;  // in the order given
  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || IsNegativeNumberWord(arg)) {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg[1] == '-' ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const OptionRule* rule = FindOption(name);
    if (rule == nullptr) throw UsageError{"unknown option '" + name + "'"};
    const std::optional<std::string> value = ValueOf(*rule, arg, equals, args, k);
    if (!rule->owners.empty()) {
      commandOptions.push_back({rule, value});
      continue;
    }
    // An option of the whole tool is read where it stands: --help or --version ends the reading.
    ReadOption(*rule, value, line);
    if (line.help || line.version) return line;
  }
  if (words.empty()) throw UsageError{"no command given"};
  const std::string& name = words[0];
  const auto command = std::find_if(CommandTable().begin(), CommandTable().end(),
                                    [&](const CommandRule& rule) { return rule.name == name; });
  if (command == CommandTable().end()) throw UsageError{"unknown command '" + name + "'"};

  // The options of commands, for this one: each read by its rule, before the words it may govern.
  for (const CommandOption& option : commandOptions) {
    const std::vector<std::string_view>& owners = option.rule->owners;
    if (std::find(owners.begin(), owners.end(), name) == owners.end()) {
      throw UsageError{name + ": " + std::string(option.rule->name) + " is an option of " +
                       OwnersText(*option.rule) + " only"};
    }
    try {
      ReadOption(*option.rule, option.value, line);
    } catch (const UsageError& refused) {
      throw UsageError{name + ": " + refused.message};
    }
  }

  line.command.kind = command->kind;
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  if (command->read == nullptr) {
    ExpectWords(name, rest, 0, 0, name);
  } else {
    command->read(name, rest, line);
  }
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

const std::vector<std::string_view>& CommandNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const CommandRule& rule : CommandTable()) all.push_back(rule.name);
    return all;
  }();
  return names;
}

void ExpectWords(const std::string& command, const std::vector<std::string>& words, std::size_t least,
                 std::size_t most, const std::string& usage) {
  if (words.size() < least || words.size() > most) {
    throw UsageError{command + ": " + (words.size() < least ? "missing argument" : "too many arguments") +
                     " (usage: " + usage + ")"};
  }
}

std::uint64_t StepsWord(const std::string& command, const std::string& word, int least) {
  const std::optional<double> count = ParseDecimalNumber(word);
  if (const Outcome steps = CheckSteps(count, least, word); !steps) throw UsageError{command + ": " + steps.reason};
  return static_cast<std::uint64_t>(*count);
}

std::string FileNameWord(const std::string& command, const std::string& word) {
  if (const Outcome name = CheckFileName(word); !name) throw UsageError{command + ": " + name.reason};
  return word;
}

}  // namespace pricemaps::batch
