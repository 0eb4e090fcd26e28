#pragma once
// Every option of pricemaps-batch, in one table: its name, whether it takes a value, the commands
// it belongs to, and the rule that reads its value into the command line. The command line
// (batch/command_line.h) reads "--name VALUE" and "--name=VALUE" alike for every entry, refuses a
// value given to a flag, and refuses an option that belongs to other commands, all in one way:
//
//   --seed 1.5: the seed must be a whole number ...     an option of the whole tool
//   plot: --size 0x5: the size must be WIDTHxHEIGHT ...  an option of a command, named first
//
// A new option is one entry here (and a line of --help and the manual page); the code that uses
// its value finds it where its rule put it.

#include <string>
#include <string_view>
#include <vector>

#include "batch/command_line.h"

namespace pricemaps::batch {

struct OptionRule {
  std::string_view name;       // "--size"
  std::string_view shortName;  // "-h" for --help; empty for most
  bool takesValue = false;     // false: a flag, which a value given as "--flag=VALUE" is refused to
  // The commands whose option it is, each by its name as typed; none: an option of the whole tool,
  // read where it stands, before the command is known.
  std::vector<std::string_view> owners;
  // Reads the value (empty for a flag) into `line` by the option's rule. A refused value throws
  // UsageError, its message naming the option (and the value given) before the rule's words
  // (RefusedValue); the command line names the command before that.
  void (*read)(std::string_view name, const std::string& value, CommandLine& line) = nullptr;
};

const std::vector<OptionRule>& OptionTable();

// The entry of an option by its name or short name; null for an unknown option.
const OptionRule* FindOption(std::string_view name);

// "the plot command", "the estimate and calibrate commands": whose option it is, for messages.
std::string OwnersText(const OptionRule& option);

// The usage error of a refused value: "NAME VALUE: REASON", or "NAME: REASON" for an empty value.
UsageError RefusedValue(std::string_view name, std::string_view value, std::string_view reason);

}  // namespace pricemaps::batch
