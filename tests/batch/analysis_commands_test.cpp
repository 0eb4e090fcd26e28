// pricemaps-batch estimate, calibrate, passage, hitting, nstep and mixing: their tables, the price
// series they read, and every bad input refused with its message and status, nothing on stdout.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/law_after_steps.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "batch/batch_command.h"
#include "runfile/file_numbers.h"
#include "batch/readme_example.h"
#include "support/batch_run.h"
#include "support/built_model.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

// What one run of the program leaves behind. The status starts at -1, and Execute also returns -1
// when the program did not exit normally (a signal ended it, say). No expected status is negative,
// so such a run cannot pass for a refusal.
struct Executed {
  int status = -1;
  std::string out, err;
};

// The real program, run by the shell with the given arguments, standard input from `input`.
Executed Execute(const testing::TempDir& dir, const std::string& arguments, const std::string& input = "/dev/null") {
  // Both names are used again by each run in the same folder. The shell empties the files before
  // the program starts, so what is read back belongs to this run alone. A test must not give its
  // own input files these two names.
  const std::string out = dir.File("out.csv");
  const std::string err = dir.File("err.txt");
  // The paths are put in single quotes here, but `arguments` is pasted as it stands so that the
  // shell splits it into words. A caller therefore quotes file names inside `arguments` itself and
  // passes `input` bare.
  const std::string command = std::string("'") + PRICEMAPS_BATCH_EXE + "' " + arguments + " >'" + out + "' 2>'" +
                              err + "' <'" + input + "'";
  // std::system waits for the command to end, so both files are complete when they are read below.
  // It returns a wait status and not the exit code: on Linux an exit with 2 comes back as 512,
  // which WEXITSTATUS turns into 2 again.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadWholeFile(out), testing::ReadWholeFile(err)};
}

// The expected statuses fall into three groups: 1 for a file that cannot be read, 2 for a bad
// argument or bad content of a file, and 4 for a well-formed question to which the chain or the
// arithmetic gives no answer.
TEST(AnalysisCommands, BadInputsAreRefusedWithTheirStatusAndNothingOnStandardOutput) {
  testing::TempDir dir;
  // Writes an input file and returns its path already quoted for the shell, ready to be joined to
  // a command. The whole table of cases is built before the first run, so each case needs a file
  // name of its own: a name used twice would leave both cases with the later content.
  const auto file = [&](const std::string& name, const std::string& content) {
    testing::WriteWholeFile(dir.File(name), content);
    return "'" + dir.File(name) + "'";
  };
  // The second line has 10,485,760 digits, 160 times the limit of 65,536 characters that the
  // message names. The good first line makes the reported line number count for something.
  const std::string longLine = file("long.txt", "1\n" + std::string(10 * 1024 * 1024, '7') + "\n");
  struct Case {
    std::string arguments;
    int status;
    std::string message;  // a part of the first line on standard error
  } cases[] = {
      {"estimate " + file("empty.txt", ""), 2, "empty.txt: the series holds no price"},
      {"estimate " + file("blank.txt", "\n  \n"), 2, "blank.txt: the series holds no price"},
      {"estimate " + file("text.txt", "1.5\n2\nhello\n"), 2, "text.txt: line 3: 'hello' is not a finite decimal number"},
      {"estimate " + file("nan.txt", "price\n1\nnan\n"), 2, "nan.txt: line 3: 'nan' is not a finite decimal number"},
      {"calibrate " + file("inf.txt", "3\ninf\n"), 2, "inf.txt: line 2: 'inf' is not a finite decimal number"},
      {"estimate " + file("negative.txt", "3\n4\n-1\n5\n"), 2,
       "negative.txt: line 3: the price -1 lies outside [0, KK] (KK = 20); 1 of the 4 prices do"},
      {"estimate " + file("beyond.txt", "3\n25\n4\n21\n"), 2,
       "beyond.txt: line 2: the price 25 lies outside [0, KK] (KK = 20); 2 of the 4 prices do"},
      {"estimate " + file("one.txt", "3\n"), 2, "one.txt: the series holds one price: no transition to count"},
      {"calibrate " + file("zero.txt", "3\n0\n"), 2,
       "zero.txt: line 2: the price 0 is not above 0: a lognormal law has only positive prices"},
      {"calibrate " + file("minus.txt", "x,price\n1,3\n2,-2\n"), 2, "minus.txt: line 3: the price -2 is not above 0"},
      {"calibrate " + file("same.txt", "3\n3\n3\n"), 2, "every price of the series is the same"},
      {"estimate " + longLine, 2, "long.txt: line 2 is longer than 65536 characters"},
      {"estimate " + file("fields.txt", "step,price\n0,3\n1,4,5\n"), 2, "fields.txt: line 3 has 3 fields, not 2"},
      {"estimate " + file("nocolumn.txt", "a,b\n1,2\n"), 2, "the header line has 2 columns and none is named 'price'"},
      {"estimate --column close " + file("wrongcolumn.txt", "date,open\n1,2\n"), 2,
       "wrongcolumn.txt: the header line has no column 'close'"},
      {"estimate --column price " + file("noheader.txt", "1\n2\n"), 2, "--column price: the file has no header line"},
      {"estimate '" + dir.File("missing.txt") + "'", 1, "missing.txt: cannot be read: No such file or directory"},
      {"estimate '" + dir.path().string() + "'", 1, ": cannot be read: not a regular file"},
      {"estimate /dev/stdin", 1, "/dev/stdin: cannot be read: not a regular file"},
      {"estimate", 2, "estimate: missing argument (usage: estimate FILE [--column NAME|NUMBER] [--skip-missing] [--counts])"},
      {"calibrate --counts x.txt", 2, "calibrate: --counts is an option of the estimate command only"},
      {"passage 3 --counts", 2, "passage: --counts is an option of the estimate command only"},
      {"path 3 --counts", 2, "path: --counts is an option of the estimate command only"},
      {"mixing --from 7", 2, "mixing: --from 7: the only choice is 'all'"},
      {"passage", 2, "passage: missing argument (usage: passage PRICE [--below | --above] [--law N | --by N | --quantiles Q,...] [--chain FILE])"},
      {"passage abc", 2, "passage: the price 'abc' is not a finite decimal number"},
      {"passage 20.5", 2, "passage: the price 20.5 must lie from 0 to KK (20)"},
      {"passage -- -1", 2, "passage: the price -1 must lie from 0 to KK (20)"},
      {"hitting 5 5", 2, "hitting: LOW (5) must lie below HIGH (5)"},
      {"hitting 8 3", 2, "hitting: LOW (8) must lie below HIGH (3)"},
      {"hitting 3 25", 2, "hitting: LOW (3) and HIGH (25) must lie from 0 to KK (20)"},
      {"hitting 3.01 3.05", 2, "hitting: LOW (3.01) and HIGH (3.05) lie in the same cell 31"},
      {"hitting 3 nan", 2, "hitting: HIGH 'nan' is not a finite decimal number"},
      {"nstep 0", 2, "nstep: the number of steps must be a whole number from 1 to 1e12, not '0'"},
      {"nstep 2.5", 2, "nstep: the number of steps must be a whole number from 1 to 1e12, not '2.5'"},
      {"nstep 2e12", 2, "nstep: the number of steps must be a whole number from 1 to 1e12, not '2e12'"},
      {"mixing 0", 2, "mixing: EPS must be a number strictly between 0 and 1, not '0'"},
      {"mixing 1", 2, "mixing: EPS must be a number strictly between 0 and 1, not '1'"},
      {"mixing 1.5", 2, "mixing: EPS must be a number strictly between 0 and 1, not '1.5'"},
      {"mixing -- -0.1", 2, "mixing: EPS must be a number strictly between 0 and 1, not '-0.1'"},
      {"--initial 30 nstep 5", 2, "--initial 30: the price must lie from 0 to KK (20)"},
      // c(1) = 0 with s = 1: the chain never moves, and every question across cells is unanswered.
      {"--set s=1 --set c1=0 passage 10", 4,
       "passage: from cells 1-100, 102-200 the chain never reaches cell 101 (the cell of 10): their passage time is infinite"},
      {"--set s=1 --set c1=0 hitting 3 12", 4, "hitting: from cells 32-120 the chain reaches neither cell 31 or below"},
      {"--set s=1 --set c1=0 mixing", 4, "mixing: the chain is reducible"},
      {"--set s=1 --set c1=0 mixing --from all", 4, "mixing: the chain is reducible"},
      // The chain moves one cell in about 2e12 steps: after 1e12 steps it has not forgotten its start.
      {"--set s=1 --set c1=1e-12 mixing", 4, "the mixing time lies beyond 1e12 steps"},
      // Below about 1e-16 the distances are the rounding of the laws: the doubling's smallest is named.
      {"mixing 1e-17", 4, "mixing: EPS is below the smallest distance that can be computed, 1."},
      {"mixing 1e-17 --from all", 4, "mixing: EPS is below the smallest distance that can be computed, 1."},
      {"passage 8 --below --above", 2, "passage: --below and --above exclude each other: the target is one region"},
      {"hitting 4 9 --above", 2, "hitting: --above is an option of the passage command only"},
      {"--set s=1 --set c1=0 passage 10 --below", 4,
       "passage: from cells 102-200 the chain never reaches cell 101 or below (the cell of 10 and those below it)"},
  };
  for (const Case& c : cases) {
    // Standard input is left at /dev/null, a device, which is why the case that reads /dev/stdin
    // is told "not a regular file".
    const Executed run = Execute(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    // This holds for status 4 too, where the arguments are accepted and the answer fails only
    // afterwards: no header or part of a table may have been written by then.
    EXPECT_EQ(run.out, "") << c.arguments;
    // A chain that never moves keeps every path at its start, which a warning may tell first.
    const std::string first = Lines(run.err).empty() ? "" : Lines(run.err)[0];
    // The search covers the whole of standard error because a warning may stand before the
    // message.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. With
    // nothing on standard error `first` is empty and the check fails, instead of indexing an empty
    // list.
    EXPECT_EQ(first.rfind("pricemaps-batch: ", 0), 0u) << first;
  }
}

// The expected columns come from calling the analysis functions directly on the same chain. The
// test thus covers how a command turns prices into states and how it prints the result, and does
// not prove the mathematics of those functions.
TEST(AnalysisCommands, TablesOfThePassageHittingAndNStepAnswers) {
  const auto m = testing::BuiltStartModel();
  // States count from 0 in this matrix while the cells of the tables count from 1. With cells 0.1
  // wide, 7.25 / 0.1 = 72.5 lies in cell 73, which is state 72; likewise 4 and 9 are states 40 and
  // 90.
  const Eigen::MatrixXd P = analysis::ModelChain(*m);
  struct Case {
    std::vector<std::string> arguments;
    std::string header;
    Eigen::VectorXd expected;
  } cases[] = {
      {{"passage", "7.25"}, "cell,steps", analysis::MeanPassageTimes(P, 72).steps},
      {{"passage", "7.25", "--below"}, "cell,steps", analysis::MeanPassageTimes(P, analysis::StatesAtOrBelow(NN, 72)).steps},
      {{"passage", "--above", "7.25"}, "cell,steps", analysis::MeanPassageTimes(P, analysis::StatesAtOrAbove(NN, 72)).steps},
      {{"hitting", "4", "9"}, "cell,probability", analysis::HighBeforeLow(P, 40, 90).probability},
      // From the initial price 3, as the path command starts: point (3 + 0.0001)/20, cell 31.
      {{"--initial", "3", "nstep", "250"}, "cell,probability", analysis::LawAfterSteps(P, 30, 250).transpose()},
  };
  for (const Case& c : cases) {
    const auto run = RunBatchOn(c.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    // This stops the test when the table is short, because the loop below indexes the lines
    // without a further check.
    ASSERT_EQ(lines.size(), 1u + NN);
    EXPECT_EQ(lines[0], c.header);
    for (int k = 1; k <= NN; ++k) {
      const auto fields = Fields(lines[static_cast<std::size_t>(k)]);
      ASSERT_EQ(fields.size(), 2u);
      EXPECT_EQ(fields[0], std::to_string(k));
      // The comparison has no tolerance: the printed text must parse back to the very same double.
      // A field that is no number gives an empty optional, which is unequal to the expected value
      // and fails here without being dereferenced.
      EXPECT_EQ(ParseDecimalNumber(fields[1]), c.expected(k - 1)) << lines[static_cast<std::size_t>(k)];
    }
  }
  // nstep tells the distance to the target law on standard error, the table stays a table.
  const auto run = RunBatchOn({"--initial", "3", "nstep", "250"});
  // Only the leading "0." of the distance is fixed, which shows that it is below 1 without tying
  // the test to its digits.
  EXPECT_EQ(run.err.rfind("pricemaps-batch: nstep: total variation distance to the target law after 250 steps: 0.", 0), 0u)
      << run.err;
}

// The number of steps is not compared with a stored figure. It is checked against the distances
// that the nstep command reports, so the two commands must agree with each other.
TEST(AnalysisCommands, MixingRowWithTheRelaxationTime) {
  const auto from = RunBatchOn({"mixing"});
  ASSERT_EQ(from.status, 0) << from.err;
  EXPECT_EQ(from.err, "");
  auto lines = Lines(from.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "cell,eps,steps,relaxation_time");
  // The command was given no EPS and no --from, so this row also fixes the defaults: EPS 0.25 and
  // the start in the cell of the initial price, 10 / 0.1 + 1 = 101.
  const auto fields = Fields(lines[1]);
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0], "101");  // the cell of the initial price KK/2
  EXPECT_EQ(fields[1], "0.25");
  // The law after that many steps is within 0.25, one step fewer is not.
  const auto steps = static_cast<std::uint64_t>(*ParseDecimalNumber(fields[2]));
  const std::string stepsText = std::to_string(steps);
  // nstep refuses 0 steps, so this works only while the mixing time is at least 2.
  const std::string before = std::to_string(steps - 1);
  // Reads the distance from the end of nstep's message: the text after the last space, without the
  // closing newline. In "steps: 0.24\n" the size is 12 and the last space is at 6, so 12 - 6 - 2 =
  // 4 characters are taken, "0.24". The distance must therefore stay the last word on standard
  // error, with nothing printed after it.
  auto distance = [](const std::string& n) {
    const auto run = RunBatchOn({"nstep", n});
    return *ParseDecimalNumber(run.err.substr(run.err.rfind(' ') + 1, run.err.size() - run.err.rfind(' ') - 2));
  };
  EXPECT_LE(distance(stepsText), 0.25);
  // The total variation distance to a stationary law does not grow from one step to the next, so
  // being above 0.25 one step earlier shows that no smaller number of steps would do.
  EXPECT_GT(distance(before), 0.25);

  const auto all = RunBatchOn({"--from=all", "mixing", "0.1"});
  ASSERT_EQ(all.status, 0) << all.err;
  const auto allFields = Fields(Lines(all.out)[1]);
  EXPECT_EQ(allFields[1], "0.1");
  // Both changes push the number up: 0.1 is a stricter bound than 0.25, and taking the slowest of
  // the starting cells cannot need fewer steps than starting from cell 101.
  EXPECT_GT(*ParseDecimalNumber(allFields[2]), static_cast<double>(steps));
  // The relaxation time belongs to the chain and depends on neither EPS nor the start, so its text
  // must be identical in both rows.
  EXPECT_EQ(allFields[3], fields[3]);
}

// The squarings share their products among the threads of --threads and write the same table,
// and the same words on standard error, on every number of them.
TEST(AnalysisCommands, TheSquaringCommandsWriteTheSameOnAnyNumberOfThreads) {
  // The huge step counts make the squarings do the work: 1e12 lies just below 2^40, so about 39
  // squarings replace 1e12 single steps.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"nstep", "1e12"}, std::vector<std::string>{"mixing", "1e-10", "--from", "all"},
        std::vector<std::string>{"passage", "5", "--by", "1e12"},
        std::vector<std::string>{"passage", "5", "--below", "--quantiles", "0.5,0.999"}}) {
    // The run without --threads is the reference, so the comparison with "1" also covers the
    // default number of threads.
    const auto alone = RunBatchOn(command);
    ASSERT_EQ(alone.status, 0) << alone.err;
    for (const char* threads : {"1", "2", "8"}) {
      std::vector<std::string> args = command;
      args.insert(args.end(), {"--threads", threads});
      const auto run = RunBatchOn(args);
      EXPECT_EQ(run.status, 0) << run.err;
      // Whole texts are compared, not rounded numbers. Floating-point sums depend on the order of
      // their terms, so a division of the work that changed this order could show in the last
      // printed digits.
      EXPECT_EQ(run.out, alone.out) << command[0] << " on " << threads << " threads";
      EXPECT_EQ(run.err, alone.err) << command[0] << " on " << threads << " threads";
    }
  }
  const auto refused = RunBatchOn({"nstep", "5", "--threads", "0"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("nstep: --threads 0: the number of threads must be a whole number from 1 to 1024"),
            std::string::npos)
      << refused.err;
}

// A round trip: a path simulated from the start model is read back by estimate, whose rows must
// agree with the model's chain within sampling error, and then by calibrate, whose settings must
// build a model.
TEST(AnalysisCommands, EstimateOfAPathRecoversTheChainAndCalibrateBuildsAModel) {
  testing::TempDir dir;
  const std::string path = dir.File("path.csv");
  // The fixed seed gives the same path on each run, so the statistical bounds below do not fail
  // now and then. 400000 steps make 400001 prices, as the starting price is written too; this is
  // why the two counts differ by one further down.
  const auto simulated = RunBatchOn({"--seed", "11", "path", "400000"});
  ASSERT_EQ(simulated.status, 0);
  testing::WriteWholeFile(path, simulated.out);

  // The same file is read twice, once for the raw counts and once for the estimated law, so that
  // each estimated entry can be checked as count divided by row total.
  const auto counted = RunBatchOn({"estimate", path, "--counts"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  EXPECT_NE(counted.err.find("estimate: 400000 transitions read from 400001 prices; 0 prices outside [0, KK]"),
            std::string::npos)
      << counted.err;
  const auto estimated = RunBatchOn({"estimate", path});
  ASSERT_EQ(estimated.status, 0);
  const auto countLines = Lines(counted.out);
  const auto lawLines = Lines(estimated.out);
  ASSERT_EQ(countLines.size(), 1u + NN);
  ASSERT_EQ(lawLines.size(), 1u + NN);
  EXPECT_EQ(Fields(countLines[0]).size(), 1u + NN);
  EXPECT_EQ(countLines[0].substr(0, 12), "cell,1,2,3,4");
  const auto m = testing::BuiltStartModel();
  double total = 0;
  int wellVisited = 0;
  for (int i = 1; i <= NN; ++i) {
    const auto counts = Fields(countLines[static_cast<std::size_t>(i)]);
    const auto law = Fields(lawLines[static_cast<std::size_t>(i)]);
    double n = 0;
    for (int j = 1; j <= NN; ++j) n += *ParseDecimalNumber(counts[static_cast<std::size_t>(j)]);
    // The row is added before rarely left rows are skipped, because the total checked after the
    // loop has to include them.
    total += n;
    if (n < 3000) continue;
    // Rows left at least 3000 times: each entry within 6 standard errors of the chain's.
    ++wellVisited;
    // Field 0 of a line holds the cell number, so column j is field j with no shift.
    for (int j = 1; j <= NN; ++j) {
      const double p = m->transMatrix(i, j);
      const double estimate = *ParseDecimalNumber(law[static_cast<std::size_t>(j)]);
      EXPECT_NEAR(estimate, *ParseDecimalNumber(counts[static_cast<std::size_t>(j)]) / n, 1e-15);
      // For p = 0.04 and n = 3000 the standard error is sqrt(0.04 * 0.96 / 3000) = 0.0036, which
      // allows a difference of about 0.021. Where p is 0 the first term vanishes and 1e-12
      // remains, far below the share of a single count (at least 1 / 400000), so one transition
      // that the chain forbids is enough to fail.
      EXPECT_LE(std::fabs(estimate - p), 6 * std::sqrt(p * (1 - p) / n) + 1e-12) << i << " to " << j;
    }
  }
  // Exact equality is sound here: the counts are whole numbers far below 2^53, so their sum in
  // doubles has no rounding.
  EXPECT_EQ(total, 400000);
  // Guards against a loop that skips nearly all rows and so checks nothing. The average row is
  // left only 400000 / 200 = 2000 times, so a row needs more than its even share to reach 3000.
  EXPECT_GT(wellVisited, 40);

  const auto calibrated = RunBatchOn({"calibrate", path});
  ASSERT_EQ(calibrated.status, 0) << calibrated.err;
  const auto lines = Lines(calibrated.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "mu,sigma,KK,prices,settings");
  const auto fields = Fields(lines[1]);
  // The options in the last column are separated by spaces, not commas, so they count as one
  // field.
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[3], "400001");
  // The settings column is the options that build the calibrated model.
  std::vector<std::string> arguments;
  // Splits at white space, as the shell would if a user pasted the column into a command.
  std::istringstream words(fields[4]);
  for (std::string word; words >> word;) arguments.push_back(word);
  // The settings must repeat the text of the first three columns exactly, so the model is built
  // from the same digits that the table shows.
  EXPECT_EQ(arguments, (std::vector<std::string>{"--set", "mu=" + fields[0], "--set", "sigma=" + fields[1], "--set",
                                                 "KK=" + fields[2]}));
  arguments.push_back("target");
  EXPECT_EQ(RunBatchOn(arguments).status, 0);
}

// Files as they are downloaded: a header in its own case, a null row, quoted numbers, read from
// a file or from standard input, the column by name in any case or by number.
TEST(AnalysisCommands, DownloadedFilesReadAsDocumented) {
  testing::TempDir dir;
  const std::string download = dir.File("download.csv");
  testing::WriteWholeFile(download,
                          "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
                          "2024-01-02,10.1,10.5,9.9,10.2,10.2,1000\r\n"
                          "2024-01-03,10.2,10.6,10.0,10.4,10.4,1200\r\n"
                          "2024-01-04,null,null,null,null,null,null\r\n"
                          "\"2024-01-05\",\"10.4\",\"10.9\",\"10.3\",\"10.8\",\"10.8\",\"900\"\r\n"
                          "2024-01-08,10.8,11.0,10.6,10.7,10.7,1100\r\n");
  // The four closing prices of the download without the null row. Read from here they have no gap
  // and give 3 transitions; in the download the gap leaves only 10.2 to 10.4 and 10.8 to 10.7.
  const std::string plain = dir.File("plain.txt");
  testing::WriteWholeFile(plain, "10.2\n10.4\n10.8\n10.7\n");
  // Quoted for use inside `arguments`. The cases that send a file to standard input use the bare
  // path, because Execute adds the quotes there.
  const std::string file = "'" + download + "'";
  struct Case {
    std::string arguments;
    std::string input;
    int status;
    std::string err;  // a part of standard error
  } cases[] = {
      // The gap of the null row leaves 2 transitions of the 4 prices: none from 10.4 to 10.8.
      {"estimate --skip-missing --column close " + file, "/dev/null", 0,
       "download.csv: 1 missing value skipped\npricemaps-batch: estimate: 2 transitions read from 4 prices"},
      {"estimate --skip-missing --column 5 " + file, "/dev/null", 0, "2 transitions read from 4 prices"},
      {"estimate --skip-missing --column=CLOSE -", download, 0,
       "standard input: 1 missing value skipped\npricemaps-batch: estimate: 2 transitions read from 4 prices"},
      {"estimate -", plain, 0, "3 transitions read from 4 prices"},
      {"estimate --column Close " + file, "/dev/null", 2,
       "estimate: " + download + ": line 4: 'null' is not a finite decimal number (a missing value: --skip-missing"},
      {"calibrate --column close - --skip-missing", download, 0, "standard input: 1 missing value skipped"},
      {"estimate --column 8 " + file, "/dev/null", 2, "--column 8: the header line has 7 columns"},
      {"estimate -", dir.File("nan.txt"), 2, "estimate: standard input: line 1: 'nan' is not a finite decimal number"},
      {"calibrate --skip-missing " + file, "/dev/null", 2,
       "the header line has 7 columns and none is named 'price': name the column of prices with --column NAME or"},
      {"passage --skip-missing 3", "/dev/null", 2, "passage: --skip-missing is an option of the estimate, calibrate, likelihood, assess and plot commands only"},
  };
  // The table above holds only the path of this file, so it is enough to write it before the first
  // case runs.
  testing::WriteWholeFile(dir.File("nan.txt"), "nan\n3\n4\n");
  std::string estimated;
  for (const Case& c : cases) {
    const Executed run = Execute(dir, c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    // Some expected texts run across a line break, so they also fix the order: the note on skipped
    // values comes directly before the summary of transitions.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
    // The same table whichever way the same column is named or read.
    if (c.status == 0 && c.arguments.rfind("estimate --skip-missing", 0) == 0) {
      // The first successful table becomes the reference for the later ones. The case that reads
      // the plain file is kept out by the prefix in the condition, since its third transition
      // gives a different table.
      if (estimated.empty()) estimated = run.out;
      EXPECT_EQ(run.out, estimated) << c.arguments;
    }
  }
  // Calibrate reads the same four prices from the download as from the plain file.
  const Executed fromDownload = Execute(dir, "calibrate --skip-missing --column Close " + file);
  const Executed fromPlain = Execute(dir, "calibrate '" + plain + "'");
  EXPECT_EQ(fromDownload.status, 0) << fromDownload.err;
  // Unlike estimate, calibrate uses the prices without their order in time, so the gap left by the
  // null row makes no difference and the two outputs must be equal.
  EXPECT_EQ(fromDownload.out, fromPlain.out);
  // Fixes the price count at 4, directly before the settings column, and makes sure that the
  // equality above did not compare two empty outputs.
  EXPECT_NE(fromPlain.out.find(",4,--set"), std::string::npos) << fromPlain.out;
}

// The README's worked example: its commands, run by the shell, print what the README shows.
TEST(AnalysisCommands, TheReadmeWorkedExampleIsWhatItsCommandsPrint) {
  // The README text itself is the expected output, so a change to what these commands print fails
  // here until the README shows the same.
  testing::ExpectReadmeExamplePrintsWhatItShows("A worked example", "calibrate prices.csv");
}

}  // namespace
}  // namespace pricemaps
