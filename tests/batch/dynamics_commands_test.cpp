// pricemaps-batch likelihood and calibrate --dynamics: their tables, the run data file of the fit,
// and every bad input refused with its message and status and nothing on standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_likelihood.h"
#include "runfile/run_file.h"
#include "batch/readme_example.h"
#include "support/batch_run.h"
#include "support/built_model.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

// A series of the start values' chain, one price a line (the middle of each cell).
std::string StartModelSeries(std::uint64_t transitions) {
  auto m = testing::BuiltStartModel();
  analysis::BandChain chain;
  analysis::DynamicsLikelihood(analysis::CountTransitions({1}), m->KK).BuildChain(analysis::ParametersOf(*m), chain);
  RandomSource random(6);
  std::string text = "price\n";
  for (int cell : analysis::SimulateCells(chain, 100, transitions, random)) {
    text += std::to_string(m->priceStep * (cell - 0.5)) + '\n';
  }
  return text;
}

// The rows of a name,value,... table by name.
std::map<std::string, std::vector<std::string>> Rows(const std::string& table) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const std::string& line : Lines(table)) {
    std::vector<std::string> fields = Fields(line);
    const std::string name = fields.front();
    fields.erase(fields.begin());
    rows[name] = fields;
  }
  return rows;
}

TEST(DynamicsCommands, CalibrateFitsTheDynamicsAndSavesTheFittedModel) {
  testing::TempDir dir;
  const std::string series = dir.File("series.csv");
  testing::WriteWholeFile(series, StartModelSeries(10'000));
  const std::string saved = dir.File("fitted.txt");
  const testing::BatchRun run =
      RunBatchOn({"calibrate", series, "--dynamics", "--s", "13", "--set", "KK=20", "--save", saved});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(run.out);
  EXPECT_EQ(Lines(run.out).front(), "name,value,stderr,low,high");
  for (const char* name : {"mu", "sigma", "KK", "s", "c", "d", "log_likelihood", "aic", "bic", "lr_statistic", "lr_df",
                           "lr_p_value", "settings"}) {
    EXPECT_EQ(rows.count(name), 1u) << name;
  }
  EXPECT_EQ(rows.at("KK")[0], "20");
  EXPECT_EQ(rows.at("s")[0], "13");
  EXPECT_NEAR(std::stod(rows.at("c")[0]), 0.04, 0.002);
  EXPECT_FALSE(rows.at("c")[1].empty());  // a standard error
  EXPECT_TRUE(rows.at("d")[0].empty());   // no up entry uses d: not determined
  EXPECT_NE(run.err.find("d is not determined"), std::string::npos);

  // The settings build the model the run data file holds, and likelihood on that model gives the
  // fitted log-likelihood.
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->fileName = saved;
  ASSERT_TRUE(ReadRunInputs(*m).ok);
  EXPECT_EQ(m->mu, std::stod(rows.at("mu")[0]));
  std::vector<std::string> args = {"likelihood", series};
  for (const std::string& word : {std::string("--load"), saved}) args.push_back(word);
  const testing::BatchRun likelihood = RunBatchOn(args);
  ASSERT_EQ(likelihood.status, 0) << likelihood.err;
  const auto test = Rows(likelihood.out);
  EXPECT_EQ(test.at("log_likelihood")[0], rows.at("log_likelihood")[0]);
  EXPECT_EQ(test.at("transitions")[0], "10000");
  EXPECT_EQ(test.at("zero_probability_transitions")[0], "0");
  for (const char* name : {"mean_log_likelihood", "free_log_likelihood", "lr_statistic", "lr_df", "lr_p_value", "aic",
                           "bic", "free_aic", "free_bic"}) {
    EXPECT_EQ(test.count(name), 1u) << name;
  }
}

TEST(DynamicsCommands, LikelihoodNamesTheFirstJumpTheBandCannotHold) {
  testing::TempDir dir;
  const std::string series = dir.File("jumps.txt");
  testing::WriteWholeFile(series, "3\n3.05\n9\n9.05\n");
  const testing::BatchRun run = RunBatchOn({"likelihood", series});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = Rows(run.out);
  EXPECT_EQ(rows.at("zero_probability_transitions")[0], "1");
  EXPECT_EQ(rows.at("first_zero_probability_line")[0], "3");
  EXPECT_EQ(rows.at("log_likelihood")[0], "-inf");
  EXPECT_NE(run.err.find("line 3: the first of 1 transitions"), std::string::npos) << run.err;
}

TEST(DynamicsCommands, BadInputIsRefusedWithNothingOnStandardOutput) {
  testing::TempDir dir;
  const auto file = [&](const std::string& name, const std::string& content) {
    testing::WriteWholeFile(dir.File(name), content);
    return dir.File(name);
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"calibrate", file("empty.txt", ""), "--dynamics"}, 2, "the series holds no price"},
      {{"calibrate", file("constant.txt", "3\n3\n3\n"), "--dynamics"}, 2, "the same"},
      {{"calibrate", file("zero.txt", "3\n4\n0\n"), "--dynamics"}, 2, "line 3: the price 0 is not above 0"},
      {{"calibrate", file("jump.txt", "3\n3.1\n10\n9.9\n"), "--dynamics", "--set", "KK=20"}, 2, "line 3: the price 10 lies 69 cells"},
      {{"calibrate", file("few.txt", "3\n3.1\n3.2\n"), "--dynamics", "--set", "KK=20"}, 2, "fewer than the 4 parameters"},
      {{"calibrate", file("ok.txt", "3\n3.1\n"), "--shape", "free"}, 2, "go with --dynamics"},
      {{"calibrate", file("ok2.txt", "3\n3.1\n"), "--dynamics", "--s", "0"}, 2, "--s 0: a whole number from 1 to 50, or auto"},
      {{"calibrate", file("ok3.txt", "3\n3.1\n"), "--dynamics", "--shape", "wide"}, 2, "one of constant, free"},
      {{"calibrate", file("ok4.txt", "3\n3.1\n"), "--dynamics", "--bootstrap", "0"}, 2, "--bootstrap 0"},
      {{"likelihood", file("outside.txt", "3\n30\n")}, 2, "line 2: the price 30 lies outside [0, KK]"},
      {{"likelihood", file("one.txt", "3\n")}, 2, "one price"},
  };
  for (const Case& c : cases) {
    const testing::BatchRun run = RunBatchOn(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1] << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.args[1];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// A stop request ends the fit and its bootstrap with nothing on standard output, as other long
// commands end.
TEST(DynamicsCommands, AStopRequestEndsTheFit) {
  testing::TempDir dir;
  const std::string series = dir.File("series.csv");
  testing::WriteWholeFile(series, StartModelSeries(5'000));
  // The stop comes in the fit or in the bootstrap, whose 100000 refits would take minutes.
  const auto start = std::chrono::steady_clock::now();
  const testing::BatchRun run =
      RunBatchOn({"calibrate", series, "--dynamics", "--s", "13", "--set", "KK=20", "--bootstrap", "100000"},
                 [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200); });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("calibrate: interrupted"), std::string::npos) << run.err;
}

// plot jumps draws the law of a series' moves beside the model's; --series is refused elsewhere,
// and a series the model's range cannot hold is refused naming its line.
TEST(DynamicsCommands, PlotJumpsReadsTheSeries) {
  testing::TempDir dir;
  const std::string series = dir.File("series.csv");
  testing::WriteWholeFile(series, StartModelSeries(2'000));
  const std::string image = dir.File("jumps.png");
  const testing::BatchRun drawn = RunBatchOn({"plot", "jumps", image, "--series", series, "--column", "price"});
  if (drawn.err.find("built without the windows' plots") != std::string::npos) GTEST_SKIP() << drawn.err;
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_TRUE(drawn.err.empty()) << drawn.err;
  const testing::BatchRun alone = RunBatchOn({"plot", "jumps", image});
  EXPECT_EQ(alone.status, 0);
  EXPECT_NE(alone.err.find("the model's law of the move alone"), std::string::npos) << alone.err;
  const testing::BatchRun elsewhere = RunBatchOn({"plot", "target", image, "--series", series});
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_NE(elsewhere.err.find("--series is for plot jumps only"), std::string::npos) << elsewhere.err;
  const std::string outside = dir.File("outside.txt");
  testing::WriteWholeFile(outside, "3\n4\n25\n");
  const testing::BatchRun refused = RunBatchOn({"plot", "jumps", image, "--series", outside});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("line 3: the price 25 lies outside"), std::string::npos) << refused.err;
}

// The README's worked example of the fit: its commands, run by the shell, print what it shows.
TEST(DynamicsCommands, TheReadmeWorkedExampleIsWhatItsCommandsPrint) {
  testing::ExpectReadmeExamplePrintsWhatItShows("A worked example of the dynamics fit", "calibrate series.csv --dynamics");
}

}  // namespace
}  // namespace pricemaps
