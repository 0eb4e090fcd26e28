/*
 * Saves models with WriteRunFile and checks the text written, the outcome returned and the state
 * left behind. Tests start from the fixture's model, change some inputs and save; successful saves
 * are mostly read back as lines that must end in CR LF. A save that writes steps advances the
 * random source in m, so tests that compare sequences copy the source or the whole model
 * beforehand. A save that fails must leave the directory, an earlier file and the random sequence
 * as they were.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "maps/map_evaluation.h"
#include "runfile/file_numbers.h"
#include "runfile/run_file.h"
#include "runfile/run_file_fixture.h"

namespace pricemaps {
namespace {

using testing::ReadWholeFile;
using testing::WriteWholeFile;
using WriteRunFileTest = testing::RunFileTest;

const std::string kDashes(32, '-');

TEST_F(WriteRunFileTest, DefaultRunHasTheDocumentedLayout) {
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> lines = FileLines();
  // 470 lines come before the first step, the start price included, and the default saveCount adds
  // 10000 steps.
  ASSERT_EQ(lines.size(), 10470u);
  // Takes line numbers counted from 1, as the expectations below do; at() throws on a file that is
  // too short.
  auto line = [&](int number) { return lines.at(static_cast<std::size_t>(number - 1)); };

  // Input block: lines 1..232.
  EXPECT_EQ(line(1), " 200 ");
  EXPECT_EQ(line(2), " 20 ");
  EXPECT_EQ(line(3), " 2.3 ");
  EXPECT_EQ(line(4), " 1 ");
  EXPECT_EQ(line(5), " 13 ");
  for (int i = 6; i <= 18; ++i) EXPECT_EQ(line(i), " 0.04 ") << i;
  for (int i = 19; i <= 31; ++i) EXPECT_EQ(line(i), " 0.91 ") << i;
  for (int i = 32; i <= 232; ++i) EXPECT_EQ(line(i), " 0.2 ") << i;  // alpha, alphaN(1..200)
  EXPECT_EQ(line(233), kDashes);

  // Labelled block.
  EXPECT_EQ(line(234), " 200     =NN");
  EXPECT_EQ(line(235), " 20     =KK");
  EXPECT_EQ(line(236), " 2.3     =mu");
  EXPECT_EQ(line(237), " 1     =sigma");
  // These three lines are wholly empty, without even the blanks that surround a number.
  for (int i = 238; i <= 240; ++i) EXPECT_EQ(line(i), "") << i;
  EXPECT_EQ(line(241), " 13     =s");
  EXPECT_EQ(line(242), " 0.04     =c( 1 )");
  EXPECT_EQ(line(254), " 0.04     =c( 13 )");
  EXPECT_EQ(line(255), " 0.91     =d( 1 )");
  EXPECT_EQ(line(267), " 0.91     =d( 13 )");
  EXPECT_EQ(line(268), " 0.2     =alpha");
  EXPECT_EQ(line(269), " 0.2     =alphaN( 1 )");
  EXPECT_EQ(line(468), " 0.2     =alphaN( 200 )");
  EXPECT_EQ(line(469), kDashes);

  // The price series: the start price, then 10000 steps.
  EXPECT_EQ(line(470), " 10 ");
}

TEST_F(WriteRunFileTest, PriceSeriesIsAFreshRunFloorTowardsWholeCents) {
  ModelState replay = m;  // the same model and the same point of the random sequence
  m.saveCount = 3000;
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 418u + 4 * 13 + 3000);

  double x = StartPoint(replay, replay.initialValue);
  for (std::size_t k = 470 - 1; k < lines.size(); ++k) {
    if (k > 470 - 1) x = RandomStep(replay, x);
    const double price = CentPrice(replay, x);
    // The expected text comes from NumberItem, so this compares prices and their order; the layout
    // test above pins the format with literal text.
    ASSERT_EQ(lines[k], NumberItem(price)) << "line " << k + 1;
    EXPECT_GE(price, 0);
    EXPECT_LE(price, replay.KK);
  }
  // Writing draws exactly one number per step.
  EXPECT_TRUE(SameSequence(m.random, replay.random));
}

// The input block takes 5 + 2 * s + 201 lines and the labelled block 8 + 2 * s + 201. A dash line
// after each and the start price bring this to 418 + 4 * s. For s 20 and saveCount 2.7 the file
// has 418 + 80 + 2 = 500 lines, as the fraction is dropped. Negative counts and NaN give no steps.
TEST_F(WriteRunFileTest, LineCountFollowsSAndTheWholePartOfSaveCount) {
  struct Case {
    int s;
    double saveCount;
    std::size_t lines;
  } cases[] = {{13, 0, 418 + 52},
               {1, 5, 418 + 4 + 5},
               {20, 2.7, 418 + 80 + 2},
               {50, 1, 418 + 200 + 1},
               {13, -3, 418 + 52},
               {13, -0.5, 418 + 52},
               {13, std::numeric_limits<double>::quiet_NaN(), 418 + 52}};
  for (const Case& c : cases) {
    m.s = c.s;
    // The save checks the entries up to s, so c and d are filled anew for each s, with c summing
    // to 0.5 and d strictly between 0 and 1.
    for (int i = 1; i <= c.s; ++i) {
      m.c(i) = 0.5 / c.s;
      m.d(i) = 0.5;
    }
    m.saveCount = c.saveCount;
    ASSERT_TRUE(WriteRunFile(m)) << c.s << " " << c.saveCount;
    const std::vector<std::string> lines = FileLines();
    EXPECT_EQ(lines.size(), c.lines) << "s " << c.s << ", saveCount " << c.saveCount;
    EXPECT_EQ(lines.at(static_cast<std::size_t>(206 + 2 * c.s)), kDashes);
    EXPECT_EQ(lines.at(static_cast<std::size_t>(206 + 2 * c.s + 1 + 209 + 2 * c.s)), kDashes);
  }
}

TEST_F(WriteRunFileTest, StartPriceKeepsTwoDecimalsAndFloorsTheRest) {
  struct Case {
    double initial;
    // 3.999 must lose its last digit and not round up to 4. 0.57 guards the opposite error: in
    // doubles 0.57 * 100 falls just below 57, so flooring that product alone would give 0.56.
    const char* line;
  } cases[] = {{10, " 10 "}, {0.57, " 0.57 "}, {3.999, " 3.99 "}, {0, " 0 "}, {19.99, " 19.99 "}};
  m.saveCount = 0;
  for (const Case& c : cases) {
    m.initialValue = c.initial;
    ASSERT_TRUE(WriteRunFile(m));
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 470u);  // saveCount 0: the start price alone
    EXPECT_EQ(lines.back(), c.line) << c.initial;
  }
}

// The sign takes the place of the leading blank, so a number keeps its column in both blocks.
// Indices here count from 0: 2 and 3 are the input lines of mu and sigma, 235 and 236 the labelled
// ones.
TEST_F(WriteRunFileTest, NegativeNumbersAreWrittenWithAMinusInsteadOfTheBlank) {
  m.mu = -0.5;
  m.sigma = -0.1;
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> lines = FileLines();
  EXPECT_EQ(lines.at(2), "-0.5 ");
  EXPECT_EQ(lines.at(3), "-0.1 ");
  EXPECT_EQ(lines.at(235), "-0.5     =mu");
  EXPECT_EQ(lines.at(236), "-0.1     =sigma");
}

TEST_F(WriteRunFileTest, SavingTwiceAgreesUpToTheSecondDashLineOnly) {
  const std::string first = dir.File("first.txt");
  const std::string second = dir.File("second.txt");
  m.fileName = first;
  ASSERT_TRUE(WriteRunFile(m));
  m.fileName = second;
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> a = LinesOf(ReadWholeFile(first));
  const std::vector<std::string> b = LinesOf(ReadWholeFile(second));
  ASSERT_EQ(a.size(), b.size());
  // The common part includes the start price at index 469, since it draws no random number. The
  // steps after it differ because the first save moved m.random on and the second continues from
  // there.
  for (std::size_t k = 0; k < 470; ++k) EXPECT_EQ(a[k], b[k]) << "line " << k + 1;
  EXPECT_NE(std::vector<std::string>(a.begin() + 470, a.end()),
            std::vector<std::string>(b.begin() + 470, b.end()));
}

TEST_F(WriteRunFileTest, ReplacesAnEarlierFileAndLeavesNoTemporaryFile) {
  // Far longer than the 480 short lines that replace it, so any remains of the old content would
  // show up after them.
  WriteWholeFile(m.fileName, std::string(200000, 'x'));
  m.saveCount = 10;
  ASSERT_TRUE(WriteRunFile(m));
  EXPECT_EQ(FileLines().size(), 418u + 52 + 10);
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"mydata.txt"});
}

// The full reason names the file, while the short one carries only the system's error text. The
// name containing ": " shows that the short reason is not found by cutting at the first such
// separator.
TEST_F(WriteRunFileTest, UnwritableNameFailsWithAReasonAndChangesNothing) {
  std::filesystem::create_directory(dir.File("folder"));
  struct Case {
    std::string name;
    const char* error;
  } cases[] = {{dir.File("no-such-dir/mydata.txt"), "No such file or directory"},
               {dir.File("a: b/run.txt"), "No such file or directory"},  // ": " in the name
               {dir.File("folder"), "Is a directory"}};
  for (const Case& c : cases) {
    m.fileName = c.name;
    const RandomSource before = m.random;
    const Outcome outcome = WriteRunFile(m);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.reason, "Cannot write " + c.name + ": " + c.error);
    EXPECT_EQ(outcome.shortReason, std::string("Not saved: ") + c.error);
    // SameSequence takes its sources by value, so comparing draws nothing from m.random.
    EXPECT_TRUE(SameSequence(m.random, before)) << c.name;
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"folder"}) << c.name;
    // A temporary file must not be left inside the folder that was named as the target either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder"))) << c.name;
  }
}

// A pipe (or a device) of that name is not a run file: it must not be replaced by one.
TEST_F(WriteRunFileTest, NameOfAPipeIsRefusedAndThePipeStays) {
  m.fileName = dir.File("pipe");
  // Nothing reads from this pipe, so an ordinary blocking open for writing would hang the test
  // instead of failing.
  ASSERT_EQ(mkfifo(m.fileName.c_str(), 0600), 0);
  const RandomSource before = m.random;
  const Outcome outcome = WriteRunFile(m);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, "Cannot write " + m.fileName + ": not a regular file");
  EXPECT_EQ(outcome.shortReason, "Not saved: not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(m.fileName));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"pipe"});
  EXPECT_TRUE(SameSequence(m.random, before));
}

TEST_F(WriteRunFileTest, RefusesInputsThatWouldNotReadBack) {
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas capture nothing and change only the
    // state passed to them.
    void (*spoil)(ModelState&);
    const char* shown;
  } cases[] = {
      {"s 0", [](ModelState& s) { s.s = 0; }, "Not saved: s must be a whole number from 1 to 50"},
      {"s 51", [](ModelState& s) { s.s = 51; }, "Not saved: s must be a whole number from 1 to 50"},
      {"KK NaN", [](ModelState& s) { s.KK = std::numeric_limits<double>::quiet_NaN(); },
       "Not saved: an input is not a finite number"},
      {"alphaN inf", [](ModelState& s) { s.alphaN(7) = std::numeric_limits<double>::infinity(); },
       "Not saved: an input is not a finite number"},
      {"initial inf", [](ModelState& s) { s.initialValue = -std::numeric_limits<double>::infinity(); },
       "Not saved: an input is not a finite number"},
      {"no name", [](ModelState& s) { s.fileName.clear(); }, "Not saved: no file name given"},
      // Inputs that the load would refuse: such a file would lose the run it claims to hold.
      {"c below 0", [](ModelState& s) { s.c(2) = -0.1; }, "Not saved: c(2) = -0.1 is below 0"},
      {"d 0 in use", [](ModelState& s) { s.d(4) = 0; }, "Not saved: d(4) = 0 is not between 0 and 1"},
      {"alpha 1", [](ModelState& s) { s.alpha = 1; }, "Not saved: alpha = 1 is not between 0 and 1"},
      {"alphaN above 1", [](ModelState& s) { s.alphaN(9) = 1.5; },
       "Not saved: alphaN(9) = 1.5 is not within 0 to 1"},
      // Its cents, KK * (x * 100), would be infinite.
      {"initial 1e307", [](ModelState& s) { s.initialValue = 1e307; },
       "Not saved: the initial value lies too far beyond the price range"},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy, so one bad input cannot hide behind another. The fixture
    // creates no file, hence an empty directory proves that the refusal came without leaving one.
    ModelState spoilt = m;
    c.spoil(spoilt);
    const Outcome outcome = WriteRunFile(spoilt);
    EXPECT_FALSE(outcome) << c.what;
    EXPECT_FALSE(outcome.reason.empty()) << c.what;
    EXPECT_EQ(outcome.shortReason, c.shown) << c.what;
    EXPECT_TRUE(dir.Entries().empty()) << c.what;
  }
}

// Files may grow no larger than a few kilobytes while a test of this fixture runs, so that a
// write fails half way as on a full disk.
class WriteRunFileLimitTest : public WriteRunFileTest {
 protected:
  // By default SIGXFSZ ends the process, so it is ignored before the limit drops; a write past the
  // limit then fails with "File too large". Only the soft limit is lowered, which lets TearDown
  // raise it again without privileges.
  void SetUp() override {
    WriteRunFileTest::SetUp();
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  // The limit goes back up before the signal handler returns, so no write meets the small limit
  // with the default action in force.
  void TearDown() override {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(WriteRunFileLimitTest, FailedWriteKeepsTheEarlierFileAndTheRandomSequence) {
  WriteWholeFile(m.fileName, "earlier run\r\n");
  const RandomSource before = m.random;
  // Even the shortest price line, " 0 " with CR LF, takes 5 bytes, so 10000 steps need at least
  // 50000 bytes against a limit of 8192.
  const Outcome outcome = WriteRunFile(m);  // 10000 steps: far beyond 8 kB
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, "Cannot write " + m.fileName + ": File too large");
  EXPECT_EQ(outcome.shortReason, "Not saved: File too large");
  EXPECT_EQ(ReadWholeFile(m.fileName), "earlier run\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"mydata.txt"});
  EXPECT_TRUE(SameSequence(m.random, before));
}

// The callback gets the number of steps written so far, and returning false stops the save. It
// agrees at 65536 and refuses at 131072, well before the million steps asked for, so exactly two
// reports are expected.
TEST_F(WriteRunFileTest, CancelledWriteKeepsTheEarlierFile) {
  WriteWholeFile(m.fileName, "earlier run\r\n");
  const RandomSource before = m.random;
  m.saveCount = 1e6;
  std::vector<double> reported;
  const Outcome outcome = WriteRunFile(m, [&](double steps) {
    reported.push_back(steps);
    return reported.size() < 2;
  });
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, "Save cancelled");
  EXPECT_EQ(outcome.shortReason, "Save cancelled");
  EXPECT_EQ(reported, (std::vector<double>{65536, 131072}));
  EXPECT_EQ(ReadWholeFile(m.fileName), "earlier run\r\n");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"mydata.txt"});
  EXPECT_TRUE(SameSequence(m.random, before));
}

TEST_F(WriteRunFileTest, ProgressIsReportedWhileALongWriteGoesOn) {
  // Reports come at multiples of 65536. The third would be at 196608, beyond 140000, and the end
  // of the write brings no report of its own.
  m.saveCount = 140000;
  std::vector<double> reported;
  ASSERT_TRUE(WriteRunFile(m, [&](double steps) {
    reported.push_back(steps);
    return true;
  }));
  EXPECT_EQ(reported, (std::vector<double>{65536, 131072}));
  EXPECT_EQ(FileLines().size(), 418u + 52 + 140000);
}

TEST_F(WriteRunFileTest, NewFileGetsOrdinaryPermissionsAndAReplacedFileKeepsItsOwn) {
  // The expected mode depends on the umask, so it is fixed here: 0666 without the bits of 022 is
  // 0644.
  const mode_t oldMask = umask(022);
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  struct stat info {};
  ASSERT_EQ(stat(m.fileName.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  // 0640 differs from what a new file would get under this umask, so a save that applied the
  // default mode again would be noticed.
  ASSERT_EQ(chmod(m.fileName.c_str(), 0640), 0);
  ASSERT_TRUE(WriteRunFile(m));
  ASSERT_EQ(stat(m.fileName.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // The umask belongs to the whole process, so later tests need the old one back.
  umask(oldMask);
}

// Renaming a temporary file onto the link itself would replace the link and leave real.txt old.
// Checking both the link and the 470 lines behind it rules that out.
TEST_F(WriteRunFileTest, SavingThroughALinkUpdatesTheFileItPointsTo) {
  const std::string real = dir.File("real.txt");
  WriteWholeFile(real, "old");
  std::filesystem::create_symlink(real, m.fileName);
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  EXPECT_TRUE(std::filesystem::is_symlink(m.fileName));
  EXPECT_EQ(LinesOf(ReadWholeFile(real)).size(), 470u);
}

}  // namespace
}  // namespace pricemaps
