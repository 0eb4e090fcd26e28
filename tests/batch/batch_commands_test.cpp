/*
 * Runs the commands of the batch tool, mostly with RunBatchOn, and checks the exit status, the
 * printed table and the error text. Some tests look at the shape of the output, some compare it
 * with fixed numbers, and some step a model themselves and expect the very same result as the
 * command. Column and FirstBrokenRow turn the printed text back into numbers for them. The replays
 * hold only while test and command build the same model, start at the same point and take their
 * random steps in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "support/batch_run.h"
#include "maps/map_evaluation.h"
#include "model/model_state.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

using testing::BatchRun;
using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

// The numbers of one column of a table with a header line.
std::vector<double> Column(const std::string& out, std::size_t column) {
  std::vector<double> values;
  const std::vector<std::string> lines = Lines(out);
  // Starts at 1 to pass over the header, so values[0] belongs to the first data row.
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::optional<double> v = ParseDecimalNumber(Fields(lines[k]).at(column));
    EXPECT_TRUE(v.has_value()) << lines[k];
    // A field that is no number fails the test but still adds a 0, which keeps the later values at
    // their row's place.
    values.push_back(v.value_or(0));
  }
  return values;
}

TEST(BatchCommands, EveryCommandPrintsItsTable) {
  struct Case {
    std::vector<std::string> args;
    const char* header;  // empty: no header line
    std::size_t rows;
    std::size_t columns;
  } cases[] = {
      {{"target"}, "cell,targetProb,density", 200, 3},
      {{"chain"}, "", 200, 200},
      {{"upchain"}, "", 200, 200},
      {{"downchain"}, "", 200, 200},
      {{"split"}, "state,upMass,downMass,probUp,probDown", 200, 5},
      {{"maps", "0", "0.25", "0.5025", "1"}, "x,up,down", 4, 3},
      {{"path", "10"}, "step,price", 11, 2},
      {{"path", "0"}, "step,price", 1, 2},
      {{"density", "50"}, "cell,count", 200, 2},
      {{"fit", "50"}, "steps,total_variation,kolmogorov,largest_cell_difference", 1, 4},
      {{"--set", "s=30", "--set", "c=0.02", "--set", "d=0.5", "split"},
       "state,upMass,downMass,probUp,probDown", 200, 5},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
    const BatchRun run = RunBatchOn(c.args);
    ASSERT_EQ(run.status, 0) << what << ": " << run.err;
    EXPECT_EQ(run.err, "") << what;
    std::vector<std::string> lines = Lines(run.out);
    if (*c.header != '\0') {
      ASSERT_FALSE(lines.empty()) << what;
      EXPECT_EQ(lines.front(), c.header) << what;
      lines.erase(lines.begin());
    }
    ASSERT_EQ(lines.size(), c.rows) << what;
    for (const std::string& line : lines) {
      const std::vector<std::string> fields = Fields(line);
      ASSERT_EQ(fields.size(), c.columns) << what << ": " << line;
      for (const std::string& field : fields) {
        EXPECT_TRUE(ParseDecimalNumber(field).has_value()) << what << ": " << line;
      }
    }
  }
}

TEST(BatchCommands, TargetMatchesTheDefaultLaw) {
  const BatchRun run = RunBatchOn({"target"});
  ASSERT_EQ(run.status, 0);
  const std::vector<double> prob = Column(run.out, 1);
  const std::vector<double> density = Column(run.out, 2);
  ASSERT_EQ(prob.size(), 200u);
  double sum = 0;
  std::size_t largest = 0;
  for (std::size_t i = 0; i < prob.size(); ++i) {
    sum += prob[i];
    if (prob[i] > prob[largest]) largest = i;
  }
  // Cells are numbered from 1 and the vector from 0, so index 36 is cell 37.
  EXPECT_EQ(largest + 1, 37u);
  EXPECT_NEAR(prob[36], 0.0087144, 5e-8);
  EXPECT_NEAR(prob[0], 2.7523e-6, 5e-11);
  EXPECT_NEAR(sum, 1, 1e-15);
  EXPECT_NEAR(*std::max_element(density.begin(), density.end()), 0.065942, 5e-7);
  EXPECT_EQ(Lines(run.out).at(37).substr(0, 3), "37,");
}

TEST(BatchCommands, SplitChainAndMapsShowTheBuiltModel) {
  const BatchRun split = RunBatchOn({"split"});
  ASSERT_EQ(split.status, 0);
  EXPECT_EQ(Fields(Lines(split.out).at(100)).at(0), "100");
  EXPECT_NEAR(Column(split.out, 3).at(99), 0.58015, 5e-6);
  const std::vector<double> up = Column(split.out, 3);
  const std::vector<double> down = Column(split.out, 4);
  for (std::size_t i = 0; i < up.size(); ++i) EXPECT_NEAR(up[i] + down[i], 1, 1e-15) << i;

  const BatchRun chain = RunBatchOn({"chain"});
  ASSERT_EQ(chain.status, 0);
  for (const std::string& line : Lines(chain.out)) {
    double rowSum = 0;
    for (const std::string& field : Fields(line)) rowSum += ParseDecimalNumber(field).value_or(-1);
    EXPECT_NEAR(rowSum, 1, 1e-12);
  }

  const BatchRun maps = RunBatchOn({"maps", "0", "0.9975"});
  ASSERT_EQ(maps.status, 0);
  const std::vector<std::string> lines = Lines(maps.out);
  EXPECT_EQ(lines.at(1), "0,0,0");
  // The point 0.9975 is 199.5 / 200, the middle of the last cell.
  EXPECT_NEAR(ParseDecimalNumber(Fields(lines.at(2)).at(1)).value_or(-1), 0.9975, 1e-12);  // identity on cell 200
}

// The first row of a printed matrix that is not a probability row (entries in [0, 1] summing to
// 1 within 1e-12), or 0.
std::size_t FirstBrokenRow(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    double rowSum = 0;
    for (const std::string& field : Fields(lines[k])) {
      const double p = ParseDecimalNumber(field).value_or(-1);
      // Written as a negation so that NaN, for which both comparisons are false, also counts as
      // broken, as does the -1 of an unreadable field.
      if (!(p >= 0 && p <= 1)) return k + 1;
      rowSum += p;
    }
    if (!(std::fabs(rowSum - 1) <= 1e-12)) return k + 1;
  }
  // Rows are reported from 1, which leaves 0 free for no broken row. Output without lines gives 0
  // too, so the number of lines needs a check of its own.
  return 0;
}

// The up and the down chain as the model holds them: the up chain never moves down, the down
// chain never up, and each row is a probability row, also where 1 - probUp has lost the digits
// of a tiny down mass.
TEST(BatchCommands, UpChainAndDownChainPrintTheSplitMatrices) {
  const BatchRun up = RunBatchOn({"upchain"});
  const BatchRun down = RunBatchOn({"downchain"});
  ASSERT_EQ(up.status, 0);
  ASSERT_EQ(down.status, 0);
  EXPECT_NE(up.out, down.out);
  const std::vector<std::string> upLines = Lines(up.out);
  const std::vector<std::string> downLines = Lines(down.out);
  ASSERT_EQ(upLines.size(), 200u);
  ASSERT_EQ(downLines.size(), 200u);
  EXPECT_EQ(FirstBrokenRow(up.out), 0u);
  EXPECT_EQ(FirstBrokenRow(down.out), 0u);
  EXPECT_EQ(Fields(upLines[99]).at(98), "0");    // up row 100 has nothing below the diagonal
  EXPECT_EQ(Fields(downLines[99]).at(100), "0");  // down row 100 nothing above it
  // The last state cannot move up and the first cannot move down, so the whole probability of
  // these two rows stays on the diagonal.
  EXPECT_EQ(Fields(upLines[199]).at(199), "1");
  EXPECT_EQ(Fields(downLines[0]).at(0), "1");

  const BatchRun tiny = RunBatchOn({"--set", "alpha=1e-300", "--set", "sigma=0.3", "downchain"});
  ASSERT_EQ(tiny.status, 0) << tiny.err;
  EXPECT_EQ(FirstBrokenRow(tiny.out), 0u);
}

// The same model as the batch tool builds, for replaying its runs step by step.
struct ReplayModel {
  explicit ReplayModel(std::optional<std::uint64_t> seed = std::nullopt) {
    testing::BuildStartModel(m);
    // Seeding comes after the build, so a seeded replay starts from a fresh source whatever the
    // build did to the old one; without a seed the source stays as BuildStartModel leaves it.
    if (seed) m.random = RandomSource(*seed);
  }
  ModelState m;
};

TEST(BatchCommands, PathAndDensityAreRunsOfTheRandomMap) {
  for (const std::optional<std::uint64_t> seed : {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{5}}) {
    std::vector<std::string> args = {"--initial", "3.5", "path", "500"};
    if (seed) args.insert(args.begin(), {"--seed", std::to_string(*seed)});
    const BatchRun run = RunBatchOn(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 502u);

    ReplayModel replay(seed);
    double x = StartPoint(replay.m, 3.5);
    for (std::size_t step = 0; step <= 500; ++step) {
      // Step 0 is the start itself and takes no random step. One step too many or too few here
      // would shift the later draws and prices against the printed ones.
      if (step > 0) x = RandomStep(replay.m, x);
      // Texts are compared and not rounded numbers, so the point must agree to the last digit. The
      // model moves x on the unit interval and the table shows KK * x; the header puts the row of
      // a step at step + 1.
      ASSERT_EQ(lines[step + 1], std::to_string(step) + "," + ShortestNumberText(replay.m.KK * x));
    }
  }

  const BatchRun density = RunBatchOn({"--seed", "11", "density", "20000"});
  ASSERT_EQ(density.status, 0) << density.err;
  const std::vector<double> counts = Column(density.out, 1);
  ReplayModel replay(11);
  std::vector<double> expected(200, 0);
  // No --initial is given to this run, so the replay starts at the default price KK / 2.
  double x = StartPoint(replay.m, replay.m.KK / 2);
  for (int step = 0; step < 20000; ++step) {
    // The point is counted before it moves, so the start is among the 20000 visits and the point
    // after the last step is not. UnitCell numbers the cells from 1, hence the - 1.
    expected[static_cast<std::size_t>(UnitCell(x) - 1)] += 1;
    x = RandomStep(replay.m, x);
  }
  EXPECT_EQ(counts, expected);
}

TEST(BatchCommands, SeedChoosesThePathAndTheSameSeedRepeatsIt) {
  const std::string unseeded = RunBatchOn({"path", "200"}).out;
  const std::string seed1 = RunBatchOn({"--seed", "1", "path", "200"}).out;
  const std::string seed1Again = RunBatchOn({"--seed=1", "path", "200"}).out;
  const std::string seed2 = RunBatchOn({"--seed", "2", "path", "200"}).out;
  EXPECT_EQ(seed1, seed1Again);
  EXPECT_NE(seed1, seed2);
  EXPECT_NE(seed1, unseeded);
  EXPECT_EQ(RunBatchOn({"path", "200"}).out, unseeded);  // the fixed start of the program
}

TEST(BatchCommands, InitialPriceDefaultsToHalfTheFinalKK) {
  // KK is set after the place where --initial would have to be evaluated early.
  const BatchRun run = RunBatchOn({"--set", "KK=40", "path", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  ModelState m;
  SetStartValues(m);
  m.KK = 40;
  // The default price is half of 40, so 20. Passing it through StartPoint and back by 40 repeats
  // whatever the start does to the price, instead of expecting the plain text 20.
  EXPECT_EQ(Lines(run.out).at(1), "0," + ShortestNumberText(40 * StartPoint(m, 20)));
}

TEST(BatchCommands, HelpDescribesEveryOptionAndCommand) {
  const BatchRun run = RunBatchOn({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // A search by rfind from position 0 can match only at the very start, so this asks whether the
  // help begins with the usage line.
  EXPECT_EQ(run.out.rfind("Usage: pricemaps-batch [OPTION]... COMMAND [ARG]...", 0), 0u);
  for (const char* word : {"--load FILE", "--set NAME=VALUE", "--initial PRICE", "--seed N", "--help",
                           "target", "chain", "upchain", "downchain", "split", "maps X...", "path N",
                           "density N", "save FILE [N]", "plot KIND FILE", "fit N", "Exit status"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  // --help among other options wins, and nothing is run.
  EXPECT_EQ(RunBatchOn({"--set", "s=5", "--help", "frobnicate"}).out, run.out);
}

TEST(BatchCommands, FailingOutputIsAFileError) {
  std::ostream broken(nullptr);  // every write fails
  std::ostringstream err;
  EXPECT_EQ(batch::RunBatch({"target"}, broken, err), batch::kExitFileError);
  EXPECT_NE(err.str().find("cannot write the output"), std::string::npos);
}

TEST(BatchCommands, InterruptedRunStopsWithAFileError) {
  const BatchRun path = RunBatchOn({"path", "200000"}, [] { return true; });
  EXPECT_EQ(path.status, batch::kExitFileError);
  EXPECT_NE(path.err.find("interrupted"), std::string::npos);
  // The lines are the header, step 0 and steps 1 to 65536. The run asks for 200000 steps so that
  // it gets as far as the first check, and what was printed before the stop remains.
  EXPECT_EQ(Lines(path.out).size(), 1u + 65536 + 1);  // stopped at the first check

  const BatchRun density = RunBatchOn({"density", "200000"}, [] { return true; });
  EXPECT_EQ(density.status, batch::kExitFileError);
  // Unlike path, density leaves no partial table when it is stopped, so half-made counts cannot be
  // taken for a result.
  EXPECT_EQ(density.out, "");
}

}  // namespace
}  // namespace pricemaps
