#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "model/decimal_text.h"
#include "model/input_rules.h"
#include "support/batch_run.h"
#include "model/model_state.h"
#include "runfile/run_file.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::BatchRun;
using testing::Lines;
using testing::ReadWholeFile;
using testing::RunBatchOn;
using testing::TempDir;
using testing::WriteWholeFile;

TEST(BatchUsage, EveryUsageErrorExits2NamesTheFaultAndPrintsNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // what the message must contain
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"--verbose", "target"}, "unknown option '--verbose'"},
      {{"-x", "target"}, "unknown option '-x'"},
      {{"--set"}, "--set: missing value"},
      {{"--load"}, "--load: missing value"},
      {{"--set", "mu", "target"}, "--set mu: expected NAME=VALUE"},
      {{"--set", "zeta=1", "target"}, "unknown name 'zeta'"},
      {{"--set", "=1", "target"}, "unknown name ''"},
      {{"--set", "c0=0.01", "target"}, "unknown name 'c0'"},
      {{"--set", "d51=0.5", "target"}, "unknown name 'd51'"},
      {{"--set", "Mu=2", "target"}, "unknown name 'Mu'"},
      {{"--set", "mu=abc", "target"}, "--set mu=abc: 'abc' is not a finite decimal number"},
      {{"--set", "mu=", "target"}, "--set mu=: '' is not a finite decimal number"},
      {{"--set", "sigma=nan", "target"}, "'nan' is not a finite decimal number"},
      {{"--set", "KK=inf", "target"}, "'inf' is not a finite decimal number"},
      {{"--set", "alpha=0.5abc", "target"}, "'0.5abc' is not a finite decimal number"},
      {{"--set", "s=13.5", "target"}, "--set s=13.5: s must be a whole number from 1 to 50"},
      {{"--set", "s=0", "target"}, "--set s=0: s must be a whole number"},
      {{"--set", "s=51", "target"}, "--set s=51: s must be a whole number"},
      {{"--set", "c=0.15", "target"}, "--set c=0.15: the common c must be above 0 with c(1) + ... + c(13) below 1 (s = 13)"},
      // 0.0909090909090909 * 11 is below 1, but the chain adds it 11 times and gets 1.
      {{"--set", "s=11", "--set", "c=0.0909090909090909", "target"},
       "--set c=0.0909090909090909: the common c must be above 0 with c(1) + ... + c(11) below 1"},
      {{"--set", "s=3", "--set", "c2=0.9199999999999999", "target"},
       "--set c2=0.9199999999999999: c(1) + ... + c(3) would not stay below 1"},
      {{"--set", "c=0", "target"}, "--set c=0:"},
      {{"--set", "c3=0.6", "target"}, "--set c3=0.6: c(1) + ... + c(13) would not stay below 1"},
      // A negative c would give the chain negative transition probabilities.
      {{"--set", "c1=-0.01", "chain"}, "--set c1=-0.01: c(1) must not be negative"},
      {{"--set", "c50=-1e-9", "split"}, "--set c50=-1e-9: c(50) must not be negative"},
      {{"--set", "d=1", "target"}, "--set d=1: d must lie strictly between 0 and 1"},
      {{"--set", "d4=0", "target"}, "--set d4=0: d must lie strictly between 0 and 1"},
      {{"--set", "alpha=0", "target"}, "--set alpha=0: alpha must lie strictly between 0 and 1"},
      {{"--set", "alpha=1", "target"}, "--set alpha=1:"},
      {{"--set", "KK=-1", "target"}, "KK must be above 0"},
      // A subnormal KK made the start point (v + 0.0001)/KK overflow into infinite prices.
      {{"--set", "KK=1e-320", "--set", "sigma=1e308", "--set", "mu=0", "path", "2"},
       "the target law cannot be built: KK must lie from 1e-300 to 1e300"},
      // A wider band shares half of what is left below 1; with almost nothing left the shares
      // round the sum up to 1, and the band is refused as the design window refuses it.
      {{"--set", "s=1", "--set", "c1=0.9999999999999999", "--set", "s=2", "chain"},
       "--set s=2: with s = 2, c(1) + ... + c(2) = 1 is not below 1"},
      // The law that the lognormal window refuses, with the value named.
      {{"--set", "sigma=-1", "target"}, "the target law cannot be built: sigma = -1 gives a density"},
      {{"--set", "sigma=1e-5", "chain"}, "the target law cannot be built: sigma = 1e-05 gives a density"},
      {{"--set", "KK=1e301", "target"}, "KK must lie from 1e-300 to 1e300, not 1e+301"},
      {{"--set", "KK=0", "target"}, "KK must be above 0, not 0"},
      // A number a double cannot hold is named for what it is.
      {{"--set", "mu=1e-400", "target"}, "--set mu=1e-400: '1e-400' underflows"},
      {{"--set", "c3=-2.5e-999", "target"}, "--set c3=-2.5e-999: '-2.5e-999' underflows"},
      {{"--set", "KK=1e400", "target"}, "--set KK=1e400: '1e400' overflows"},
      {{"--set", "sigma=0.00001e-320", "target"}, "underflows"},
      {{"--set", "c1=-1e308", "--set", "c2=-1e308", "--set", "c3=0.9", "chain"},
       "--set c1=-1e308: c(1) must not be negative"},
      {{"--set", "sigma=0", "target"}, "sigma must not be 0"},
      {{"--set", "mu=1000", "target"}, "the target law cannot be built"},
      {{"--initial", "abc", "path", "3"}, "--initial abc: the price must be a finite decimal number"},
      {{"--initial", "25", "path", "3"}, "--initial 25: the price must lie from 0 to KK (20)"},
      {{"--initial", "-0.5", "density", "3"}, "--initial -0.5:"},
      {{"--seed", "-1", "path", "3"}, "--seed -1: the seed must be a whole number"},
      {{"--seed", "1.5", "path", "3"}, "--seed 1.5:"},
      {{"--seed", "18446744073709551616", "path", "3"}, "--seed 18446744073709551616:"},
      {{"target", "extra"}, "target: too many arguments"},
      {{"chain", "1"}, "chain: too many arguments"},
      {{"upchain", "1"}, "upchain: too many arguments"},
      {{"downchain", "x"}, "downchain: too many arguments"},
      {{"maps"}, "maps: missing argument"},
      {{"maps", "0.5", "1.5"}, "maps: the point '1.5' is not a number from 0 to 1"},
      {{"maps", "-0.1"}, "the point '-0.1'"},
      {{"maps", "nan"}, "the point 'nan'"},
      {{"path"}, "path: missing argument"},
      {{"path", "-1"}, "path: the number of steps must be a whole number from 0 to 1e12, not '-1'"},
      {{"path", "2.5"}, "not '2.5'"},
      {{"path", "1e13"}, "not '1e13'"},
      {{"path", "1", "2"}, "path: too many arguments"},
      {{"density", "many"}, "density: the number of steps must be a whole number"},
      {{"save"}, "save: missing argument"},
      {{"save", ""}, "save: the file name is empty"},
      {{"save", "out.txt", "-3"}, "save: the number of steps must be a whole number"},
      {{"save", "out.txt", "1", "2"}, "save: too many arguments"},
      {{"plot"}, "plot: missing argument"},
      {{"plot", "pie", "a.png"}, "plot: unknown kind 'pie'"},
      {{"plot", "target"}, "plot target: missing argument"},
      {{"plot", "target", "a.png", "b.png"}, "plot target: too many arguments"},
      {{"plot", "path", "a.png"}, "plot path: missing argument (usage: plot path N FILE)"},
      {{"plot", "density", "2.5", "a.png"}, "plot density: the number of steps must be a whole number"},
      {{"plot", "target", "a.jpg"}, "plot: a.jpg: the name must end in .png, .svg or .pdf"},
      {{"plot", "target", "png"}, "plot: png: the name must end in"},
      {{"plot", "target", "a.png/b"}, "plot: a.png/b: the name must end in"},
      {{"plot", "target", ""}, "plot: the file name is empty"},
      {{"plot", "target", "a.png", "--size", "0x5"}, "plot: --size 0x5: the size must be WIDTHxHEIGHT"},
      {{"plot", "target", "a.png", "--size=8001x5"}, "--size 8001x5:"},
      {{"plot", "target", "a.png", "--size", "300"}, "--size 300:"},
      {{"plot", "target", "a.png", "--size"}, "plot: --size: missing value"},
      {{"plot", "target", "a.png", "--colour", "red"}, "unknown option '--colour'"},
      {{"path", "5", "--size", "30x20"}, "path: --size is an option of the plot command only"},
      {{"--maps=up", "target"}, "target: --maps is an option of the plot command only"},
      {{"plot", "target", "a.png", "--seed"}, "--seed: missing value"},
      {{"plot", "target", "a.png", "--min-x", "0.2"}, "--min-x, --max-x and --maps belong to the maps plot"},
      {{"plot", "maps", "a.png", "--min-x", "2"}, "plot: --min-x 2: x must be a number from 0 to 1"},
      {{"plot", "maps", "a.png", "--min-x", "0.6", "--max-x", "0.5"}, "--min-x must be below --max-x"},
      {{"plot", "maps", "a.png", "--maps", "left"}, "plot: --maps left: one of both, up, down"},
      {{"plot", "upprob", "a.png", "--coefficients", "c"}, "--coefficients belongs to the coefficients plot"},
      {{"plot", "coefficients", "a.png", "--coefficients", "e"}, "--coefficients e: one of c, d"},
      {{"fit"}, "fit: missing argument"},
      {{"fit", "-2"}, "fit: the number of steps must be a whole number"},
      {{"fit", "1", "2"}, "fit: too many arguments"},
      // Distances of no counts at all would measure nothing.
      {{"fit", "0"}, "fit: the number of steps must be at least 1"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& arg : c.args) what += arg + " ";
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, batch::kExitUsageError) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << what << "\n  said: " << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << what;
  }
}

// Each setting is judged against the values in force when it is reached, not against the final
// ones. With c=0.15 first, s is still 13 and the sum would be 1.95, so the run is refused although
// a later s=5 would bring it to 0.75. A rule moved to the end of parsing would turn such cases
// from 2 into 0.
TEST(BatchUsage, RulesUseTheValuesSetBeforeThem) {
  struct Case {
    std::vector<std::string> args;
    // The exit status as a plain number: 0 for a run that succeeds, 2 for a usage error.
    int status;
  } cases[] = {
      {{"--set", "s=5", "--set", "c=0.15", "split"}, 0},   // 5 * 0.15 = 0.75
      {{"--set", "c=0.15", "--set", "s=5", "split"}, 2},   // 13 * 0.15 = 1.95
      {{"--set", "s=5", "--set", "c1=0.8", "split"}, 0},   // 0.16 - 0.04 + 0.8 = 0.92
      {{"--set", "c1=0.8", "--set", "s=5", "split"}, 2},   // 0.48 - 0.04 + 0.8 = 1.24
      {{"--set", "c=0.07", "--set", "c2=0.2", "split"}, 2},  // 0.91 - 0.07 + 0.2 = 1.04
      {{"--set", "c2=0.2", "--set", "c=0.07", "split"}, 0},  // the common value replaces c2
      {{"--set", "c30=0.4", "split"}, 0},                   // beyond s: 0.52 - 0 + 0.4
      {{"--set", "c1=0", "split"}, 0},                      // 0 is no negative c
      {{"--set", "s=30", "--set", "c30=0.4", "split"}, 2},  // in use: c(1..20) = 0.04 make 0.8 + 0.4
      {{"--set", "KK=-1", "--set", "KK=30", "split"}, 0},  // the law is checked once, at the build
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& arg : c.args) what += arg + " ";
    const BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
    // Output and success must go together: a run that ends with 0 prints something, and a refused
    // one prints nothing.
    EXPECT_EQ(run.out.empty(), c.status != 0) << what;
  }
}

// s alone changes the band as the c/d design window's "Change s" does: from the start values
// (s 13, c 0.04) to 20, the seven new c's share half of the 0.48 left below 1 and each new d is
// 0.1. The chain is the one of those values set by hand.
TEST(BatchUsage, SettingSAloneGivesTheNewColumnsTheDesignWindowsShares) {
  const BatchRun alone = RunBatchOn({"--set", "s=20", "chain"});
  auto start = std::make_unique<ModelState>();
  SetStartValues(*start);
  const double share = (1 - CoefficientSum(*start, 13)) / 2 / 7;
  // By hand on a band widened in two steps, whose columns 14..20 first get other values.
  std::vector<std::string> byHand = {"--set", "s=14", "--set", "s=20"};
  for (int i = 14; i <= 20; ++i) {
    const std::string index = std::to_string(i);
    byHand.insert(byHand.end(), {"--set", "c" + index + "=" + ShortestNumberText(share), "--set",
                                 "d" + index + "=0.1"});
  }
  byHand.push_back("chain");
  ASSERT_EQ(alone.status, 0) << alone.err;
  const BatchRun set = RunBatchOn(byHand);
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_TRUE(alone.out == set.out);
  EXPECT_FALSE(alone.out == RunBatchOn({"chain"}).out);
}

// The largest distance |i - j| of a non-zero move of a chain CSV, and the largest distance of a
// row sum from 1.
struct ChainShape {
  // Stays 0 when all non-zero entries lie on the diagonal.
  int bandWidth = 0;
  double worstRowSum = 0;
  // Counts every line of the output, which is taken to hold numbers only, with no heading line.
  int rows = 0;
};

// Reads the CSV as a square table, row i and column j both counted from 0. A row 5 with non-zero
// entries at columns 3 and 9 has distances 2 and 4, so it raises the band width to 4. Text that is
// no number makes std::stod throw, which fails the calling test.
ChainShape ShapeOf(const std::string& csv) {
  ChainShape shape;
  const std::vector<std::string> rows = Lines(csv);
  shape.rows = static_cast<int>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> fields = testing::Fields(rows[i]);
    double sum = 0;
    for (std::size_t j = 0; j < fields.size(); ++j) {
      const double p = std::stod(fields[j]);
      sum += p;
      // The indices are unsigned, so the smaller is taken from the larger; a plain i - j would
      // wrap round to a huge value whenever j is above i.
      const int distance = static_cast<int>(i > j ? i - j : j - i);
      // The test against 0 is exact: a tiny probability still counts as a move, so even a stray
      // entry outside the band is noticed.
      if (p != 0 && i != j && distance > shape.bandWidth) shape.bandWidth = distance;
    }
    // Keeps the worst row, not an average, so one bad row cannot hide among many good ones.
    shape.worstRowSum = std::max(shape.worstRowSum, std::fabs(sum - 1));
  }
  return shape;
}

// A sweep over s means what it says: s = N alone, and s = N followed by a common c, give an
// N-band chain (moves of up to N cells) whose rows are probabilities summing to 1.
TEST(BatchUsage, SettingSGivesAChainOfThatBandWidth) {
  // Takes both ends of the allowed range, the start value 13 and its neighbour 14, and the step
  // from 20 to 21, after which the start values of c and d are 0.
  for (int n : {1, 13, 14, 20, 21, 50}) {
    const std::string s = "s=" + std::to_string(n);
    // A common c of 0.5 / n makes the n values sum to 0.5, well below 1 for every n here: 0.5 for
    // n = 1, 0.01 for n = 50.
    const std::string c = "c=" + ShortestNumberText(0.5 / n);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--set", s, "chain"}, std::vector<std::string>{"--set", s, "--set", c, "chain"}}) {
      const BatchRun run = RunBatchOn(args);
      // The last argument but one names the variant in messages: it is s itself in the short form
      // and the common c in the long one.
      ASSERT_EQ(run.status, 0) << args[1] << " " << args[args.size() - 2] << ": " << run.err;
      const ChainShape shape = ShapeOf(run.out);
      EXPECT_EQ(shape.rows, NN) << args[args.size() - 2];
      // Equality checks both sides: a narrower chain means that an outer column has no effect, a
      // wider one that a column beyond s is in use.
      EXPECT_EQ(shape.bandWidth, n) << args[args.size() - 2];
      // Leaves room for rounding, both in the chain and in the printed numbers that are added up
      // here.
      EXPECT_LT(shape.worstRowSum, 1e-12) << args[args.size() - 2];
    }
  }
}

// The start values hold c(21..50) = 0 and d(21..50) = 0; s alone never takes them into the chain,
// so a run saved after it loads back.
TEST(BatchUsage, SettingSAloneSavesARunThatLoadsBack) {
  TempDir dir;
  const std::string file = dir.File("wide.txt");
  // 21 is the first width to take in a column whose start values are 0, and 50 takes in all of
  // them. Both runs save to the same name, so the second also replaces an existing file.
  for (const char* s : {"s=21", "s=50"}) {
    const BatchRun saved = RunBatchOn({"--set", s, "save", file, "5"});
    ASSERT_EQ(saved.status, 0) << s << ": " << saved.err;
    const BatchRun loaded = RunBatchOn({"--load", file, "chain"});
    EXPECT_EQ(loaded.status, 0) << s << ": " << loaded.err;
    // The reference run sets s without any file, so the values read back must give the same
    // printed chain as those never written.
    EXPECT_TRUE(loaded.out == RunBatchOn({"--set", s, "chain"}).out) << s;
  }
}

// A start whose point (v + 0.0001)/KK lies at 1 or above runs as given, but the user is told that
// the path stays at its start, also by nstep and mixing, which start from the cell a path starts
// in; a start inside the range, and a command that walks no path, say nothing.
TEST(BatchUsage, AStartAboveTheRangeIsWarnedAbout) {
  struct Case {
    std::vector<std::string> args;
    bool warned;
  } cases[] = {
      {{"--initial", "20", "path", "3"}, true},
      {{"--initial", "19.99995", "path", "3"}, true},
      {{"--initial", "19.9999", "path", "3"}, true},  // its point is 1 itself, which both maps keep
      {{"--initial", "19.9999", "nstep", "3"}, true},
      {{"--set", "KK=0.0001", "mixing", "0.5"}, true},
      {{"--set", "KK=0.0001", "mixing", "0.5", "--from", "all"}, false},
      {{"--initial", "19.9998", "nstep", "3"}, false},
      {{"--initial", "9.9999", "mixing", "0.5"}, true},  // the point 1/2, which both maps keep
      {{"--initial", "19.99", "path", "3"}, false},
      {{"--set", "KK=0.0001", "density", "3"}, true},
      {{"--set", "KK=0.00005", "--initial", "0", "fit", "3"}, true},
      {{"--set", "KK=0.0003", "path", "2"}, false},
      {{"--initial", "20", "target"}, false},
      {{"path", "3"}, false},
  };
  for (const Case& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    const std::string what = c.args[c.args.size() - 2];
    ASSERT_EQ(run.status, 0) << what << ": " << run.err;
    EXPECT_FALSE(run.out.empty()) << what;
    EXPECT_EQ(run.err.find("warning: the start") != std::string::npos, c.warned) << what << ": " << run.err;
    if (c.warned) {
      EXPECT_NE(run.err.find("the path stays at its start"), std::string::npos) << run.err;
    }
  }
  // The arithmetic is kept: the path from 20 stays at 20 (its cents price floors 20.0001).
  const BatchRun path = RunBatchOn({"--initial", "20", "path", "2"});
  EXPECT_EQ(path.out, "step,price\n0,20.0001\n1,20.0001\n2,20.0001\n");
}

// GoogleTest builds a new fixture object for each test, so each one has its own TempDir and the
// file names can repeat between tests.
class BatchFiles : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(BatchFiles, SaveThenLoadRestoresTheInputs) {
  const std::string file = dir.File("run.txt");
  // One list serves both the saving run and the comparison run below. s=20 has to come before
  // c=0.03: the other way round, columns 14 to 20 would get shares of (1 - 0.39) / 2 / 7, about
  // 0.044, in place of 0.03.
  const std::vector<std::string> settings = {"--set", "mu=2.1",    "--set", "s=20",     "--set",
                                             "c=0.03", "--set",   "d7=0.5", "--set",    "alpha=0.3",
                                             "--set", "KK=25.5"};
  std::vector<std::string> save = settings;
  save.insert(save.end(), {"--initial", "7.25", "save", file, "100"});
  const BatchRun saved = RunBatchOn(save);
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(saved.err, "");

  const std::string content = ReadWholeFile(file);
  std::size_t lines = 0;
  // Moves on by 2 after each match, the length of the line end, so each CR LF pair is counted
  // once.
  for (std::size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at + 2)) ++lines;
  // The length depends on s and on the number of steps: 418 + 80 + 100 = 598 lines here.
  EXPECT_EQ(lines, 418u + 4 * 20 + 100);
  // The line ends on both sides make sure that 7.25 fills a line of its own and is not part of a
  // longer number.
  EXPECT_NE(content.find("\r\n 7.25 \r\n"), std::string::npos);  // the start price

  // Reads the file through the model directly, so the stored values are checked one by one and not
  // only through what a command prints.
  ModelState m;
  SetStartValues(m);
  m.fileName = file;
  ASSERT_TRUE(ReadRunInputs(m));
  // The comparisons of doubles are exact: the text in the file must read back as the very number
  // that was set.
  EXPECT_EQ(m.mu, 2.1);
  EXPECT_EQ(m.KK, 25.5);
  EXPECT_EQ(m.s, 20);
  EXPECT_EQ(m.c(20), 0.03);
  EXPECT_EQ(m.d(7), 0.5);
  // d(8) was never set, so it shows that d7=0.5 changed one column only.
  EXPECT_EQ(m.d(8), 0.91);
  EXPECT_EQ(m.alpha, 0.3);
  // The single alpha setting must also hold for the entry at index 200.
  EXPECT_EQ(m.alphaN(200), 0.3);

  std::vector<std::string> withSettings = settings;
  withSettings.push_back("split");
  const BatchRun loaded = RunBatchOn({"--load", file, "split"});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  // Compares a run from the file with a run from the same settings, which ties saving and loading
  // together at the level of the user's commands.
  EXPECT_EQ(loaded.out, RunBatchOn(withSettings).out);
  // Options after --load change the loaded inputs.
  EXPECT_NE(RunBatchOn({"--load", file, "--set", "alpha=0.6", "split"}).out, loaded.out);
}

TEST_F(BatchFiles, DefaultSaveWritesTenThousandSteps) {
  const std::string file = dir.File("mydata.txt");
  ASSERT_EQ(RunBatchOn({"save", file}).status, 0);
  // With the start s of 13 there are 418 + 4 * 13 = 470 lines besides the steps, so 10470 lines
  // mean 10000 steps.
  EXPECT_EQ(Lines(ReadWholeFile(file)).size(), 10470u);
  // Index 469 is the 470th line. The carriage return stays in the text because Lines splits at the
  // line feed alone.
  EXPECT_EQ(Lines(ReadWholeFile(file)).at(469), " 10 \r");
}

TEST_F(BatchFiles, FilesThatCannotBeReadOrWrittenExit1) {
  const std::string broken = dir.File("broken.txt");
  // The file is short, but the expected refusal is for its value of s, not for missing lines.
  WriteWholeFile(broken, " 200 \r\n 20 \r\n 2.3 \r\n 1 \r\n 60 \r\n");
  const std::string missingDir = dir.File("no-such-dir/run.txt");
  const std::string pipe = dir.File("pipe");
  // Opening a FIFO for writing normally blocks until a reader comes, and there is none here, so a
  // save that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    // A std::string, unlike the literals of the usage table, because the messages contain paths
    // known only at run time.
    std::string named;
  } cases[] = {
      {{"--load", dir.File("missing.txt"), "target"}, "Cannot open " + dir.File("missing.txt")},
      {{"--load", broken, "target"}, broken + ": s must be a whole number from 1 to 50"},
      {{"--load=" + broken, "target"}, broken + ":"},
      {{"save", missingDir}, "Cannot write " + missingDir + ": No such file or directory"},
      {{"save", pipe, "3"}, "Cannot write " + pipe + ": not a regular file"},
  };
  for (const Case& c : cases) {
    const BatchRun run = RunBatchOn(c.args);
    // File faults have a status of their own, so a caller can tell them from a mistyped command
    // line.
    EXPECT_EQ(run.status, batch::kExitFileError) << c.named;
    EXPECT_EQ(run.out, "") << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << c.named << "\n  said: " << run.err;
  }
  // The refused save must also leave the pipe in place; a regular file moved over its name would
  // be noticed here.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(BatchFiles, InterruptedSaveKeepsTheEarlierFile) {
  const std::string file = dir.File("run.txt");
  WriteWholeFile(file, "earlier\r\n");
  // The callback answers true each time it is asked, so the save is told to stop at the first
  // question, long before 100000 steps are written.
  const BatchRun run = RunBatchOn({"save", file, "100000"}, [] { return true; });
  EXPECT_EQ(run.status, batch::kExitFileError);
  EXPECT_NE(run.err.find("Save cancelled"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(file), "earlier\r\n");
  // The folder must hold nothing but the earlier file: an interrupted save may not leave a partial
  // file under another name.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"run.txt"});
}

}  // namespace
}  // namespace pricemaps
