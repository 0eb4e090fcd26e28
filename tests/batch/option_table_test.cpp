// The one table of the batch tool's options and the one reader of their values: both forms of a
// value, flags, the commands an option belongs to, and one style for every usage error about an
// option.
#include "batch/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "batch/help_text.h"
#include "support/batch_run.h"

namespace pricemaps {
namespace {

using testing::BatchRun;
using testing::RunBatchOn;

// A table entry whose owner is misspelt would be an option no command can take; one missing from
// --help would be an option no user finds.
TEST(BatchOptionTable, EveryOptionIsUniqueDocumentedAndOwnedByCommandsThatExist) {
  const std::vector<std::string_view>& commands = batch::CommandNames();
  std::set<std::string_view> names;
  const std::string help(batch::HelpText());
  for (const batch::OptionRule& option : batch::OptionTable()) {
    EXPECT_TRUE(names.insert(option.name).second) << option.name;
    EXPECT_EQ(batch::FindOption(option.name), &option) << option.name;
    EXPECT_NE(help.find(std::string(option.name)), std::string::npos) << option.name << " is not in --help";
    EXPECT_NE(option.read, nullptr) << option.name;
    for (std::string_view owner : option.owners) {
      EXPECT_NE(std::find(commands.begin(), commands.end(), owner), commands.end()) << option.name << ": " << owner;
    }
  }
  EXPECT_EQ(batch::FindOption("-h"), batch::FindOption("--help"));
  EXPECT_EQ(batch::FindOption("--sowing"), nullptr);
}

// "--name VALUE" and "--name=VALUE" read the same, for the tool's options and the commands'.
TEST(BatchOptionTable, BothFormsOfAValueReadTheSame) {
  const struct {
    std::vector<std::string> spaced, joined;
  } cases[] = {
      {{"--seed", "3", "--initial", "4", "path", "20"}, {"--seed=3", "--initial=4", "path", "20"}},
      {{"--set", "s=5", "chain"}, {"--set=s=5", "chain"}},
      {{"maps", "--set", "alpha=0.3", "0.5"}, {"maps", "--set=alpha=0.3", "0.5"}},
      {{"nstep", "5", "--initial", "3"}, {"--initial=3", "nstep", "5"}},
      {{"mixing", "0.1", "--from", "all"}, {"mixing", "--from=all", "0.1"}},
  };
  for (const auto& c : cases) {
    const BatchRun spaced = RunBatchOn(c.spaced);
    const BatchRun joined = RunBatchOn(c.joined);
    ASSERT_EQ(spaced.status, 0) << c.spaced.back() << ": " << spaced.err;
    EXPECT_EQ(joined.status, 0) << c.joined.back() << ": " << joined.err;
    EXPECT_EQ(joined.out, spaced.out) << c.joined.back();
  }
  const batch::ParsedCommandLine spaced =
      batch::ParseCommandLine({"plot", "maps", "m.svg", "--size", "30x20", "--min-x", "0.25", "--maps", "up"});
  const batch::ParsedCommandLine joined =
      batch::ParseCommandLine({"--size=30x20", "plot", "--min-x=0.25", "maps", "m.svg", "--maps=up"});
  ASSERT_TRUE(spaced.line) << spaced.error;
  ASSERT_TRUE(joined.line) << joined.error;
  for (const batch::FigureRequest* figure : {&spaced.line->command.figure, &joined.line->command.figure}) {
    EXPECT_EQ(figure->width, 30);
    EXPECT_EQ(figure->height, 20);
    EXPECT_EQ(figure->minX, 0.25);
    EXPECT_EQ(figure->maps, "Up");
    EXPECT_EQ(figure->file, "m.svg");
  }
}

// A message about an option names the option (and the value given) before what is wrong, and the
// command first where the option is one of a command's.
TEST(BatchOptionTable, EveryUsageErrorAboutAnOptionHasOneForm) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--progress=1", "target"}, "--progress takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--seed"}, "--seed: missing value"},
      {{"--seed=", "target"}, "--seed: the seed must be a whole number from 0 to 18446744073709551615"},
      {{"--load=", "target"}, "--load: the file name is empty"},
      {{"--initial", "x", "target"}, "--initial x: the price must be a finite decimal number"},
      {{"plot", "target", "a.png", "--axes=1"}, "plot: --axes takes no value"},
      {{"plot", "target", "a.png", "--size"}, "plot: --size: missing value"},
      {{"plot", "target", "a.png", "--size", "3"}, "plot: --size 3: the size must be WIDTHxHEIGHT, each from 1 to 8000"},
      {{"estimate", "a.txt", "--counts=yes"}, "estimate: --counts takes no value"},
      {{"estimate", "a.txt", "--column"}, "estimate: --column: missing value"},
      {{"calibrate", "a.txt", "--column="}, "calibrate: --column: the column name is empty"},
      {{"mixing", "--from", "some"}, "mixing: --from some: the only choice is 'all'"},
      {{"check", "--column", "close"}, "check: --column is an option of the estimate, calibrate, likelihood, assess and plot commands only"},
      {{"hitting", "1", "2", "--title", "t"}, "hitting: --title is an option of the plot command only"},
      // The command's own name is checked before its options are.
      {{"frobnicate", "--size", "3x3"}, "unknown command 'frobnicate'"},
      // After "--" a word is the command's, even one that looks like an option.
      {{"plot", "target", "--", "--size"}, "plot: --size: the name must end in .png, .svg or .pdf"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_EQ(run.err, std::string("pricemaps-batch: ") + c.message +
                           "\nTry 'pricemaps-batch --help' for more information.\n");
  }
}

}  // namespace
}  // namespace pricemaps
