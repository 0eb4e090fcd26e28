// The conventions of a command-line tool: -h and --version, options before or after the command,
// "--" ending the options; the rest of the usage rules stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_run.h"

namespace pricemaps {
namespace {

using testing::BatchRun;
using testing::Lines;
using testing::RunBatchOn;

// The text of --help is taken once and serves as the expected output of -h, also when a command
// stands before it or an unknown word after it. The version lines are joined from adjacent string
// literals, so PRICEMAPS_VERSION must be a string literal itself.
TEST(BatchConventions, ShortHelpAndVersionPrintAndRunNothing) {
  const BatchRun help = RunBatchOn({"--help"});
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-h"}, help.out},
      {{"target", "-h"}, help.out},
      {{"--set", "s=5", "-h", "frobnicate"}, help.out},
      {{"--version"}, "pricemaps-batch " PRICEMAPS_VERSION "\n"},
      {{"chain", "--version"}, "pricemaps-batch " PRICEMAPS_VERSION "\n"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, 0) << c.args.front();
    EXPECT_EQ(run.out, c.out) << c.args.front();
    EXPECT_EQ(run.err, "") << c.args.front();
  }
}

TEST(BatchConventions, OptionsAfterTheCommandAreAppliedInTheirOrder) {
  // Both lists of a case hold the same settings in the same relative order and must give the same
  // output. In the third case s=5 comes before c=0.15 in both, though the command and its argument
  // stand between the options.
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> after;
  } cases[] = {
      {{"--seed", "3", "target"}, {"target", "--seed", "3"}},
      {{"--seed", "3", "--initial", "4", "path", "50"}, {"path", "50", "--seed=3", "--initial", "4"}},
      {{"--set", "s=5", "--set", "c=0.15", "--seed", "9", "density", "2000"},
       {"--set", "s=5", "density", "--set", "c=0.15", "2000", "--seed", "9"}},
      {{"--set", "sigma=0.5", "maps", "0", "0.25", "1"}, {"maps", "0", "--set", "sigma=0.5", "0.25", "1"}},
  };
  for (const auto& c : cases) {
    const BatchRun expected = RunBatchOn(c.before);
    const BatchRun run = RunBatchOn(c.after);
    // The reference run must succeed first, or two runs refused alike would compare equal.
    ASSERT_EQ(expected.status, 0) << c.after.front();
    EXPECT_EQ(run.status, 0) << c.after.front() << ": " << run.err;
    EXPECT_EQ(run.out, expected.out) << c.after.front();
  }
  // The order still counts when the options follow the command: c = 0.15 needs s = 5 first.
  const BatchRun refused = RunBatchOn({"split", "--set", "c=0.15", "--set", "s=5"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--set c=0.15"), std::string::npos) << refused.err;
}

TEST(BatchConventions, DoubleDashEndsTheOptions) {
  // After "--" a word starting with '-' is an argument of the command, even "--help".
  const BatchRun help = RunBatchOn({"maps", "--", "--help"});
  // Behind "--" the word reaches the maps command, whose number check refuses it, instead of
  // printing the help with status 0.
  EXPECT_EQ(help.status, 2);
  EXPECT_NE(help.err.find("maps: the point '--help' is not a number from 0 to 1"), std::string::npos)
      << help.err;
  const BatchRun command = RunBatchOn({"--seed", "3", "--", "path", "4"});
  EXPECT_EQ(command.status, 0);
  // The "--" itself is dropped, so the output equals that of the same words without it.
  EXPECT_EQ(command.out, RunBatchOn({"--seed", "3", "path", "4"}).out);
  const BatchRun onlyDash = RunBatchOn({"--"});
  EXPECT_EQ(onlyDash.status, 2);
  EXPECT_NE(onlyDash.err.find("no command given"), std::string::npos);
}

// Negative numbers such as -5 and -0.5 get through to the command, which refuses them in its own
// words, while -x and --verbose are refused as options. In the last case the 1 is taken as the
// seed, so no command is left.
TEST(BatchConventions, UsageMessagesStayAsTheyWere) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"path", "-5"}, "path: the number of steps must be a whole number from 0 to 1e12, not '-5'"},
      {{"maps", "-0.5"}, "maps: the point '-0.5' is not a number from 0 to 1"},
      {{"target", "-x"}, "unknown option '-x'"},
      {{"target", "--verbose"}, "unknown option '--verbose'"},
      {{"target", "--seed"}, "--seed: missing value"},
      {{"target", "extra"}, "target: too many arguments (usage: target)"},
      {{"check", "1"}, "check: too many arguments (usage: check)"},
      {{"--seed", "1"}, "no command given"},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, 2) << c.named;
    EXPECT_EQ(run.out, "") << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // The hint must be the last line of the error text, after the message that names the cause.
    EXPECT_EQ(Lines(run.err).back(), "Try 'pricemaps-batch --help' for more information.");
  }
}

}  // namespace
}  // namespace pricemaps
