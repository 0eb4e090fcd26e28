// pricemaps-batch with --chain FILE, passage --law, --by and --quantiles, stationary, classes and
// assess: the model's own chain read back answers bit for bit as the model does, a hand-made
// birth-death chain gives its closed-form answers, and every bad input is refused with its
// message and status, nothing on standard output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "runfile/file_numbers.h"
#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

// The chain command's CSV turned into estimate's form: the header, then each row after its cell.
std::string InEstimateForm(const std::string& chain) {
  std::string text = "cell";
  for (int j = 1; j <= 200; ++j) text += "," + std::to_string(j);
  text += "\n";
  int cell = 0;
  for (const std::string& line : Lines(chain)) text += std::to_string(++cell) + "," + line + "\n";
  return text;
}

TEST(ChainLawCommands, TheModelsOwnChainFromAFileAnswersAsTheModelDoes) {
  testing::TempDir dir;
  const std::vector<std::string> settings{"--set", "s=5", "--set", "sigma=0.7", "--initial", "7"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), settings.begin(), settings.end());
    return RunBatchOn(args);
  };
  const testing::BatchRun chain = run({"chain"});
  ASSERT_EQ(chain.status, 0);
  testing::WriteWholeFile(dir.File("chain.csv"), chain.out);
  testing::WriteWholeFile(dir.File("estimate.csv"), InEstimateForm(chain.out));
  const std::vector<std::vector<std::string>> questions{
      {"passage", "9"},          {"passage", "9", "--below"},       {"passage", "9", "--law", "300"}, {"passage", "3", "--below", "--by", "1000000"},
      {"passage", "12", "--above", "--quantiles", "0.5,0.99"},     {"hitting", "4", "12"},
      {"nstep", "77"},           {"classes"},                      {"mixing", "0.1"}};
  for (const char* file : {"chain.csv", "estimate.csv"}) {
    for (std::vector<std::string> question : questions) {
      const testing::BatchRun model = run(question);
      question.push_back("--chain");
      question.push_back(dir.File(file));
      const testing::BatchRun read = run(question);
      SCOPED_TRACE(question.front() + " " + question[1] + " " + file);
      ASSERT_EQ(model.status, 0) << model.err;
      ASSERT_EQ(read.status, 0) << read.err;
      if (question.front() == "mixing") {
        // The steps alike; the relaxation time takes the stationary law of the file's chain, and its
        // spectral gap of about 1e-3 magnifies the law's last digits a thousandfold.
        const std::vector<std::string> a = Fields(Lines(model.out)[1]), b = Fields(Lines(read.out)[1]);
        EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3), std::vector<std::string>(b.begin(), b.begin() + 3));
        EXPECT_NEAR(std::stod(a[3]), std::stod(b[3]), 1e-10 * std::stod(a[3]));
      } else {
        EXPECT_EQ(model.out, read.out);
      }
    }
  }
  // The stationary law of the file's chain is the target law, to the last few digits.
  const std::vector<std::string> target = Lines(run({"stationary"}).out);
  const std::vector<std::string> settled = Lines(run({"stationary", "--chain", dir.File("chain.csv")}).out);
  ASSERT_EQ(target.size(), 201u);
  ASSERT_EQ(settled.size(), 201u);
  for (std::size_t k = 1; k < target.size(); ++k) {
    const double a = std::stod(Fields(target[k])[1]), b = std::stod(Fields(settled[k])[1]);
    EXPECT_NEAR(a, b, 1e-13 * a) << k;
  }
}

// A birth-death chain on the 200 cells: up with 0.3 and down with 0.2 (none below cell 1 or above
// cell 200), the rest stays.
std::string BirthDeathCsv() {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    const double up = i < 199 ? 0.3 : 0, down = i > 0 ? 0.2 : 0;
    for (int j = 0; j < 200; ++j) {
      const double entry = j == i + 1 ? up : j == i - 1 ? down : j == i ? 1 - up - down : 0;
      text += (j > 0 ? "," : "") + ShortestNumberText(entry);
    }
    text += "\n";
  }
  return text;
}

// The row of `cell` (from 1): all 0, or 1 at the cell itself (absorbing).
std::string RowOf(int cell, bool absorbing) {
  std::string row;
  for (int j = 1; j <= 200; ++j) row += std::string(j > 1 ? "," : "") + (absorbing && j == cell ? "1" : "0");
  return row;
}

// The CSV with line `cell` replaced by `row`.
std::string WithRow(std::string csv, int cell, const std::string& row) {
  std::size_t at = 0;
  for (int l = 1; l < cell; ++l) at = csv.find('\n', at) + 1;
  return csv.replace(at, csv.find('\n', at) - at, row);
}

TEST(ChainLawCommands, ABirthDeathChainGivesItsClosedFormAnswers) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("bd.csv"), BirthDeathCsv());
  const std::string chain = dir.File("bd.csv");
  // Hitting 150 before 50 is the gambler's ruin with r = down/up: (1 - r^(i-50)) / (1 - r^100).
  const testing::BatchRun hitting = RunBatchOn({"hitting", "4.95", "14.95", "--chain", chain});
  ASSERT_EQ(hitting.status, 0) << hitting.err;
  const std::vector<std::string> rows = Lines(hitting.out);
  const double r = 0.2 / 0.3;
  for (int i = 50; i <= 150; i += 10) {
    const double exact = (1 - std::pow(r, i - 50)) / (1 - std::pow(r, 100));
    EXPECT_NEAR(std::stod(Fields(rows[static_cast<std::size_t>(i)])[1]), exact, 1e-14) << i;
  }
  // Below the target cell 101 every step up takes on average (the mass of the cells below over
  // their flow up): with pi(i) proportional to (1/r)^i, from cell i to i+1 that is
  // (1 - r^i)/(1 - r)/(0.3), summed from the start up to the target.
  const testing::BatchRun passage = RunBatchOn({"passage", "10.05", "--chain", chain});
  ASSERT_EQ(passage.status, 0) << passage.err;
  const std::vector<std::string> steps = Lines(passage.out);
  double expected = 0;
  for (int i = 100; i >= 90; --i) {
    if (i < 100) expected += (1 - std::pow(r, i + 1)) / (1 - r) / 0.3;
    EXPECT_NEAR(std::stod(Fields(steps[static_cast<std::size_t>(i + 1)])[1]), expected, 1e-12 * (expected + 1)) << i;
  }
  // The law of the passage from cell 101 one cell down: the chain must step down first.
  const testing::BatchRun law = RunBatchOn({"--initial", "10.02", "passage", "9.95", "--law", "2", "--chain", chain});
  ASSERT_EQ(law.status, 0) << law.err;
  const std::vector<std::string> first = Lines(law.out);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1], "1,0.2,0.2");
  EXPECT_EQ(std::stod(Fields(first[2])[1]), (1 - 0.3 - 0.2) * 0.2);
}

TEST(ChainLawCommands, LawsThatMayNeverArriveSayHowLikelyAndSumToOne) {
  testing::TempDir dir;
  // The birth-death chain with cell 1 a trap: from the middle, cell 150 is reached or cell 1.
  const std::string trap = WithRow(BirthDeathCsv(), 1, RowOf(1, true));
  testing::WriteWholeFile(dir.File("trap.csv"), trap);
  const testing::BatchRun law =
      RunBatchOn({"--initial", "10", "passage", "14.95", "--law", "400", "--chain", dir.File("trap.csv")});
  ASSERT_EQ(law.status, 0) << law.err;
  const std::vector<std::string> rows = Lines(law.out);
  ASSERT_EQ(rows.size(), 402u);
  const std::vector<std::string> never = Fields(rows.back());
  ASSERT_EQ(never.front(), "never");
  // Up wins against a drift that favours it: the chance of ruin from 100 cells up is r^100-ish,
  // tiny but told.
  EXPECT_GT(std::stod(never[1]), 0);
  EXPECT_LT(std::stod(never[1]), 1e-10);
  const double cumulative = std::stod(Fields(rows[400])[2]);
  const std::size_t later = law.err.find("after step 400 is ");
  ASSERT_NE(later, std::string::npos) << law.err;
  // The rows sum to 1 up to a rounding, which 400 steps add up.
  EXPECT_NEAR(cumulative + std::stod(law.err.substr(later + 18)) + std::stod(never[1]), 1, 1e-13);
  // From the trap itself the target is never reached: no answer.
  const testing::BatchRun trapped =
      RunBatchOn({"--initial", "0", "passage", "14.95", "--law", "4", "--chain", dir.File("trap.csv")});
  EXPECT_EQ(trapped.status, 4);
  EXPECT_EQ(trapped.out, "");
  EXPECT_NE(trapped.err.find("from cell 1 the chain never reaches cell 150 (the cell of 14.95)"), std::string::npos)
      << trapped.err;
}

TEST(ChainLawCommands, BadInputsAreRefusedWithTheirStatusAndNothingOnStandardOutput) {
  testing::TempDir dir;
  const auto file = [&](const std::string& name, const std::string& content) {
    testing::WriteWholeFile(dir.File(name), content);
    return dir.File(name);
  };
  // Row 150 never left; and with cell 1 a trap, two recurrent classes.
  const std::string withZeroRow = WithRow(BirthDeathCsv(), 150, RowOf(150, false));
  const std::string zeroRow = file("zero.csv", withZeroRow);
  const std::string traps = file("traps.csv", WithRow(WithRow(withZeroRow, 150, RowOf(150, true)), 1, RowOf(1, true)));
  std::string series;
  for (int k = 0; k < 13; ++k) series += std::to_string(5 + k % 3) + "\n";
  const std::string shortSeries = file("short.txt", series);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"passage", "5", "--chain", dir.File("missing.csv")}, 1, "passage: --chain " + dir.File("missing.csv") + ": cannot open the file"},
      {{"classes", "--chain", file("short.csv", "0.5,0.5\n")}, 2, "line 1: 2 fields; a row of the chain has 200"},
      {{"classes", "--chain", dir.path().string()}, 1, "classes: --chain " + dir.path().string() + ": not a regular file"},
      {{"passage", "5", "--law", "0"}, 2, "passage: --law 0: a whole number from 1 to 10000000"},
      {{"passage", "5", "--law", "10000001"}, 2, "passage: --law 10000001: a whole number from 1 to 10000000"},
      {{"passage", "5", "--by", "0"}, 2, "passage: --by 0: the number of steps must be a whole number from 1 to 1e12"},
      {{"passage", "5", "--law", "5", "--quantiles", "0.5"}, 2, "passage: --quantiles: not with --law"},
      {{"passage", "5", "--below", "--above"}, 2, "passage: --below and --above exclude each other"},
      {{"passage", "5", "--quantiles", "0.5,1.5"}, 2, "each level of --quantiles must lie strictly between 0 and 1, not '1.5'"},
      {{"passage", "5", "--quantiles", "0.5,"}, 2, "not ''"},
      {{"passage", "25", "--law", "5"}, 2, "the price 25 must lie from 0 to KK (20)"},
      {{"nstep", "5", "--law", "5"}, 2, "nstep: --law is an option of the passage command only"},
      {{"--initial", "10", "passage", "5", "--below", "--law", "5", "--chain", zeroRow}, 4,
       "from cell 101 the chain can step into cell 150 before it reaches cell 51 or below"},
      {{"--initial", "10", "passage", "16", "--above", "--quantiles", "0.5", "--chain", zeroRow}, 4,
       "from cell 101 the chain never reaches cell 161 or above (the cell of 16 and those above it)"},
      {{"--initial", "10", "nstep", "5", "--chain", zeroRow}, 4, "from cell 101 the chain can step into cell 150, rows never left"},
      {{"stationary", "--chain", traps}, 4, "the chain has 2 recurrent classes (cell 1; cell 150)"},
      {{"mixing", "--chain", traps}, 4, "the chain has 2 recurrent classes"},
      {{"assess", shortSeries}, 2, "short.txt: the series holds 12 transitions: the order test needs at least 21"},
      {{"assess", shortSeries, "--parts", "1"}, 2, "assess: --parts 1: a whole number from 2 to 1000000"},
      {{"assess", shortSeries, "--simulate", "0"}, 2, "assess: --simulate 0: a whole number from 1 to 1000000"},
      {{"assess", file("far.txt", "1\n2\n30\n")}, 2, "far.txt: line 3: the price 30 lies outside [0, KK]"},
  };
  for (const Case& c : cases) {
    const testing::BatchRun run = RunBatchOn(c.arguments);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(ChainLawCommands, AssessOfAPathOfTheModel) {
  testing::TempDir dir;
  const testing::BatchRun path = RunBatchOn({"--seed", "3", "path", "20000"});
  ASSERT_EQ(path.status, 0);
  testing::WriteWholeFile(dir.File("path.csv"), path.out);
  const testing::BatchRun assess = RunBatchOn({"--seed", "5", "assess", dir.File("path.csv"), "--simulate", "19"});
  ASSERT_EQ(assess.status, 0) << assess.err;
  const std::vector<std::string> rows = Lines(assess.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "test,statistic,df,p_value,simulated_p_value");
  for (std::size_t k = 1; k < 3; ++k) {
    const std::vector<std::string> f = Fields(rows[k]);
    EXPECT_EQ(f[0], k == 1 ? "order" : "homogeneity");
    EXPECT_GT(std::stod(f[2]), 10);
    EXPECT_GT(std::stod(f[3]), 0.01);
  }
  // The same seed, the same simulated p-values.
  EXPECT_EQ(RunBatchOn({"--seed", "5", "assess", dir.File("path.csv"), "--simulate", "19"}).out, assess.out);
}

}  // namespace
}  // namespace pricemaps
