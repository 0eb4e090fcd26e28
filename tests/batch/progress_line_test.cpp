#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/progress_line.h"
#include "support/batch_run.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"

extern char** environ;

namespace pricemaps {
namespace {

using batch::ProgressLine;
using batch::ProgressMode;

TEST(ProgressLine, TextTellsStepsShareRateAndTimeLeft) {
  struct Case {
    std::uint64_t done;
    std::uint64_t total;
    double elapsed;
    const char* text;
  } cases[] = {
      {3400000, 10000000, 0.5, "path: 3.4M of 10.0M steps (34%), 6.8M steps/s, 1 s left"},
      {12000, 1000000000000, 2, "path: 12.0k of 1.0T steps (0%), 6.0k steps/s, 46296 h 17 min left"},
      {600, 9000, 1, "path: 600 of 9.0k steps (6%), 600 steps/s, 14 s left"},
      {50000000, 100000000, 60, "path: 50.0M of 100M steps (50%), 833k steps/s, 1 min 0 s left"},
      {0, 500, 0, "path: 0 of 500 steps (0%)"},
      {500, 500, 2, "path: 500 of 500 steps (100%), 250 steps/s, 0 s left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch::ProgressText("path", c.done, c.total, c.elapsed), c.text);
  }
  // The longest line the largest run can show stays below 80 columns.
  EXPECT_LT(batch::ProgressText("density", 999999999999, 1000000000000, 1e7).size(), 80u);
}

// What a line writes on its stream for the updates of a run of `total` steps that takes
// `seconds`, in ten reports.
std::string Shown(bool terminal, ProgressMode mode, std::uint64_t total, double seconds) {
  std::ostringstream err;
  {
    ProgressLine line(err, terminal, mode, "path", total);
    for (int report = 1; report <= 10; ++report) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 10));
      line.Update(total / 10 * report);
    }
  }
  return err.str();
}

TEST(ProgressLine, ShownOnATerminalForLongWorkOrWhenForcedAndErasedAtTheEnd) {
  // Long work on a terminal: the line comes after half a second, is rewritten in place and is
  // blanked out at the end.
  const std::string shown = Shown(true, ProgressMode::Auto, 1000000, 1.2);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.rfind("\rpath: ", 0), 0u) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  const std::size_t erase = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(erase, std::string::npos);
  EXPECT_EQ(shown.back(), '\r');
  EXPECT_EQ(shown.substr(erase + 1, shown.size() - erase - 2).find_first_not_of(' '), std::string::npos);
  EXPECT_GE(shown.size() - erase - 2, shown.find('\r', 1) - 1) << "the blanks cover the line";
  // Short work, a stream that is no terminal, or --quiet: nothing at all.
  EXPECT_EQ(Shown(true, ProgressMode::Auto, 1000000, 0.1), "");
  EXPECT_EQ(Shown(false, ProgressMode::Auto, 1000000, 1.2), "");
  EXPECT_EQ(Shown(true, ProgressMode::Quiet, 1000000, 1.2), "");
  // --progress: on any stream, from the first report on.
  const std::string forced = Shown(false, ProgressMode::Forced, 1000000, 0.05);
  EXPECT_EQ(forced.rfind("\rpath: 100k of 1.0M steps (10%)", 0), 0u) << forced;
  EXPECT_EQ(forced.back(), '\r');
}

TEST(ProgressLine, CountingChecksCountTheirStepsAndAskTheStop) {
  std::ostringstream err;
  ProgressLine line(err, false, ProgressMode::Forced, "density", 1 << 20);
  int asked = 0;
  const auto check = line.CountingChecks([&] { return ++asked == 2; }, 65536);
  EXPECT_FALSE(check());
  EXPECT_EQ(err.str().rfind("\rdensity: 65.5k of 1.0M steps (6%)", 0), 0u) << err.str();
  EXPECT_TRUE(check());
  EXPECT_TRUE(line.Shown());
  line.Erase();
  EXPECT_FALSE(line.Shown());
  EXPECT_EQ(err.str().back(), '\r');
  // Without a stop check of its own the work goes on.
  EXPECT_FALSE(line.CountingChecks({}, 65536)());
}

// The real program, with standard output into a file and standard error on a pseudo-terminal or
// into a second file.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;  // what the terminal or the file received
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

ToolRun RunTool(const std::vector<std::string>& args, bool errOnTerminal) {
  testing::TempDir dir;
  const std::string outFile = dir.File("out.csv");
  const std::string errFile = dir.File("err.txt");
  std::vector<std::string> words{PRICEMAPS_BATCH_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int master = -1;
  int slave = -1;
  if (errOnTerminal) {
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (errOnTerminal) {
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, master);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  ToolRun run;
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0);
  if (errOnTerminal) {
    // The terminal is read while the tool runs, so that it never waits on a full one; once the
    // tool has ended and the last copy of the slave side is closed, the read ends.
    close(slave);
    run.err = ReadAll(master);
    close(master);
  }
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = testing::ReadWholeFile(outFile);
  if (!errOnTerminal) run.err = testing::ReadWholeFile(errFile);
  return run;
}

// Work that lasts a few seconds, well past the second after which the line shows: the
// sanitizer build runs each step about ten times slower, so it takes a fifth of the steps.
const std::string kLongSteps = pricemaps::testing::kSanitizedBuild ? "8000000" : "40000000";
const std::string kLongStepsShown = pricemaps::testing::kSanitizedBuild ? " of 8.0M steps (" : " of 40.0M steps (";

TEST(ProgressLine, TheToolShowsItOnATerminalOnlyAndNeverOnStandardOutput) {
  const ToolRun quietReference = RunTool({"density", kLongSteps}, false);
  ASSERT_EQ(quietReference.status, 0) << quietReference.err;
  EXPECT_EQ(quietReference.err, "") << "no terminal: standard error stays empty";

  const ToolRun onTerminal = RunTool({"density", kLongSteps}, true);
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
  EXPECT_EQ(onTerminal.out, quietReference.out) << "nothing extra on standard output";
  EXPECT_EQ(onTerminal.err.rfind("\rdensity: ", 0), 0u) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find(kLongStepsShown), std::string::npos) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find(" left"), std::string::npos) << onTerminal.err;
  EXPECT_EQ(onTerminal.err.find('\n'), std::string::npos) << onTerminal.err;
  // Erased at the end: blanks from the start of the line, and the cursor back at its start.
  const std::size_t erase = onTerminal.err.rfind('\r', onTerminal.err.size() - 2);
  ASSERT_NE(erase, std::string::npos);
  EXPECT_EQ(onTerminal.err.back(), '\r');
  EXPECT_EQ(onTerminal.err.substr(erase + 1, onTerminal.err.size() - erase - 2).find_first_not_of(' '),
            std::string::npos);

  const ToolRun silenced = RunTool({"--quiet", "density", kLongSteps}, true);
  EXPECT_EQ(silenced.status, 0);
  EXPECT_EQ(silenced.err, "");
  EXPECT_EQ(silenced.out, quietReference.out);

  // Short work on a terminal shows nothing either.
  const ToolRun shortWork = RunTool({"path", "1000"}, true);
  EXPECT_EQ(shortWork.status, 0);
  EXPECT_EQ(shortWork.err, "");
}

TEST(ProgressLine, ProgressForcesItForEveryLongCommand) {
  testing::TempDir dir;
  const std::string runFile = dir.File("run.txt");
  const struct {
    std::vector<std::string> args;
    const char* what;
    const char* firstReport;  // the steps done at the first report
  } cases[] = {
      {{"--progress", "path", "200000"}, "path", "65.5k"},
      {{"density", "200000", "--progress"}, "density", "65.5k"},
      {{"--progress", "fit", "200000"}, "fit", "65.5k"},
      {{"--progress", "save", runFile, "200000"}, "save", "65.5k"},
      {{"--progress", "plot", "density", "200000", dir.File("density.png")}, "plot", "65.5k"},
      // A drawn path reports every 256 pieces.
      {{"plot", "path", "200000", dir.File("path.svg"), "--progress"}, "plot", "256"},
  };
  for (const auto& c : cases) {
    const ToolRun forced = RunTool(c.args, false);
    EXPECT_EQ(forced.status, 0) << c.what << ": " << forced.err;
    EXPECT_EQ(forced.err.rfind(std::string("\r") + c.what + ": " + c.firstReport + " of 200k steps (", 0), 0u)
        << c.what << ": " << forced.err;
    EXPECT_EQ(forced.err.back(), '\r') << c.what;
    std::vector<std::string> plain = c.args;
    std::erase(plain, "--progress");
    const ToolRun reference = RunTool(plain, false);
    EXPECT_EQ(forced.out, reference.out) << c.what;
    EXPECT_EQ(reference.err, "") << c.what;
  }
  // The last of --progress and --quiet counts; neither takes a value.
  EXPECT_EQ(RunTool({"--progress", "--quiet", "density", "200000"}, false).err, "");
  const testing::BatchRun valued = testing::RunBatchOn({"--progress=1", "target"});
  EXPECT_EQ(valued.status, 2);
  EXPECT_NE(valued.err.find("--progress takes no value"), std::string::npos) << valued.err;
}

}  // namespace
}  // namespace pricemaps
