// density, fit and plot density over independent chains: the same output for every thread count,
// one chain today's run, a warning for chains too short to forget their start, and the usage
// errors of the two options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_run.h"

namespace pricemaps {
namespace {

using testing::BatchRun;
using testing::RunBatchOn;

// Takes the command by value, so the caller's list stays as it was and the same command can be
// extended afresh for the next run.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ChainsOption, EveryThreadCountGivesTheSameTableAndOneChainIsTheOneLongRun) {
  // 200001 steps do not split evenly over six chains: 6 times 33333 is 199998, which leaves 3
  // over, so the thread counts must agree with such a remainder too.
  for (const std::vector<std::string>& command : {std::vector<std::string>{"--seed", "3", "density", "200001"},
                                                 std::vector<std::string>{"--seed", "3", "fit", "200001"}}) {
    const BatchRun alone = RunBatchOn(command);
    ASSERT_EQ(alone.status, 0) << alone.err;
    const BatchRun one = RunBatchOn(With(command, {"--chains", "1", "--threads", "4"}));
    // With a single chain the four threads must not matter: the table has to equal that of the run
    // given neither option.
    EXPECT_EQ(one.out, alone.out) << command[2];
    const BatchRun single = RunBatchOn(With(command, {"--chains", "6", "--threads", "1"}));
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_NE(single.out, alone.out) << "six chains are not the one long run";
    for (const char* threads : {"2", "8"}) {
      // Here the options come in the other order and the count is written --chains=6, so both
      // spellings must be read alike for the tables to match.
      const BatchRun many = RunBatchOn(With(command, {"--threads", threads, "--chains=6"}));
      EXPECT_EQ(many.out, single.out) << command[2] << " on " << threads << " threads";
    }
    EXPECT_EQ(single.err, "") << "chains of 33333 steps are long enough";
  }
}

TEST(ChainsOption, ChainsShorterThanAHundredRelaxationTimesAreCountedWithAWarning) {
  // 3000 steps over 15 chains make 200 each. The shortness is only warned of: the status stays 0
  // and the table is still written.
  const BatchRun run = RunBatchOn({"density", "3000", "--chains", "15"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out, "");
  // The searched text ends at the opening bracket, so the relaxation time printed after it is not
  // pinned.
  EXPECT_NE(run.err.find("pricemaps-batch: density: each of the 15 chains takes 200 steps, fewer than 100 times "
                         "the relaxation time of the chain ("),
            std::string::npos)
      << run.err;
}

TEST(ChainsOption, RefusedValuesAndPlacesAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    // A part of the message is enough: the case of 2.5, for one, leaves out the range that
    // follows.
    const char* said;
  } cases[] = {
      {{"density", "10", "--chains", "0"}, "density: --chains 0: the number of chains must be a whole number from 1 to 65536, not '0'"},
      {{"density", "10", "--chains", "2.5"}, "density: --chains 2.5: the number of chains must be a whole number"},
      {{"fit", "10", "--chains", "65537"}, "fit: --chains 65537: the number of chains must be a whole number from 1 to 65536"},
      {{"density", "10", "--threads", "0"}, "density: --threads 0: the number of threads must be a whole number from 1 to 1024"},
      {{"density", "10", "--threads", "x"}, "density: --threads x: the number of threads must be a whole number"},
      {{"path", "10", "--chains", "2"}, "path: --chains is an option of the density, fit and plot commands only"},
      {{"plot", "path", "10", "f.png", "--chains", "2"}, "plot: --chains and --threads belong to the density plot"},
  };
  for (const Case& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_EQ(run.out, "") << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pricemaps
