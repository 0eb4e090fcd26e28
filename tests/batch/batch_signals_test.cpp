// The real tool under signals and limits: Ctrl-C, a termination request or a hang-up end it by
// that signal once what it wrote is cleaned up; a closed output pipe ends it quietly by SIGPIPE;
// a file-size limit is an ordinary write failure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_process.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Described;
using testing::ReadWholeFile;
using testing::StartBatch;
using testing::TempDir;
using testing::WaitForBatch;
using testing::WriteWholeFile;

constexpr char kEarlier[] = "an earlier file\n";

// Waits until the folder holds more than `count` entries (a save's temporary file has appeared),
// for at most five seconds.
void WaitForEntries(const TempDir& folder, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (folder.Entries().size() <= count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Each long command, stopped by Ctrl-C or a termination request (and a save by a hang-up too),
// dies by that signal, after removing its temporary file; the earlier file of its name stays.
TEST(BatchSignals, AStopSignalEndsALongCommandByThatSignalAndLeavesTheEarlierFile) {
  const struct {
    std::vector<std::string> args;  // "FILE" stands for the file the command writes
    const char* file;               // the file's name in the work folder, or nothing
  } commands[] = {
      {{"path", "1000000000000"}, nullptr},
      {{"density", "1000000000000"}, nullptr},
      {{"save", "FILE", "1000000000000"}, "run.txt"},
      {{"plot", "path", "1000000000000", "FILE"}, "path.png"},
      {{"plot", "density", "1000000000000", "FILE"}, "density.svg"},
  };
  for (const auto& command : commands) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      if (signal == SIGHUP && command.file == nullptr) continue;
      TempDir work;
      TempDir logs;
      std::vector<std::string> args = command.args;
      std::string file;
      if (command.file != nullptr) {
        file = work.File(command.file);
        WriteWholeFile(file, kEarlier);
        for (std::string& arg : args) {
          if (arg == "FILE") arg = file;
        }
      }
      const std::string what = args[0] + " " + args[1] + ", signal " + std::to_string(signal);
      const testing::BatchProcess process = StartBatch(args, logs.File("out"), logs.File("err"));
      ASSERT_GT(process.pid, 0);
      EXPECT_TRUE(testing::WaitUntilCaught(process.pid, signal)) << what;
      if (args[0] == "save") {
        WaitForEntries(work, 1);  // the temporary file is being written
        EXPECT_EQ(work.Entries().size(), 2u) << what;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      kill(process.pid, signal);
      const int status = WaitForBatch(process.pid);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << ": " << Described(status);
      if (command.file != nullptr) {
        EXPECT_EQ(work.Entries(), std::set<std::string>{command.file}) << what;
        EXPECT_EQ(ReadWholeFile(file), kEarlier) << what;
      }
      const std::string said = args[0] == "save" ? "Save cancelled" : args[0] + ": interrupted";
      EXPECT_EQ(ReadWholeFile(logs.File("err")), "pricemaps-batch: " + said + "\n") << what;
    }
  }
}

// A run that is still counting when the signal comes right after the tool has set its handlers:
// about a second in either build, as the sanitizer build counts some five times slower.
const char* const kIgnoredSignalSteps = pricemaps::testing::kSanitizedBuild ? "4000000" : "20000000";

// A caller that ignores a signal (nohup ignores SIGHUP) keeps it ignored: the run goes on.
TEST(BatchSignals, ASignalTheCallerIgnoresDoesNotStopTheRun) {
  TempDir logs;
  const testing::BatchProcess process =
      StartBatch({"density", kIgnoredSignalSteps}, logs.File("out"), logs.File("err"),
                 [] { std::signal(SIGHUP, SIG_IGN); });
  ASSERT_GT(process.pid, 0);
  // Once it catches SIGINT its handlers are in place, SIGHUP's left alone.
  EXPECT_TRUE(testing::WaitUntilCaught(process.pid, SIGINT));
  kill(process.pid, SIGHUP);
  const int status = WaitForBatch(process.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  const std::string out = ReadWholeFile(logs.File("out"));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 201);
  EXPECT_EQ(ReadWholeFile(logs.File("err")), "");
}

// "path N | head -1": once the reader has gone, the tool ends by SIGPIPE and says nothing, even
// when its caller had the signal ignored.
TEST(BatchSignals, AClosedOutputPipeEndsTheToolQuietlyBySigpipe) {
  for (const bool callerIgnoresIt : {false, true}) {
    TempDir logs;
    const testing::BatchProcess process =
        StartBatch({"path", "1000000000000"}, "", logs.File("err"), [callerIgnoresIt] {
          if (callerIgnoresIt) std::signal(SIGPIPE, SIG_IGN);
        });
    ASSERT_GT(process.pid, 0);
    char first[64];
    EXPECT_GT(read(process.out, first, sizeof first), 0);
    close(process.out);
    const int status = WaitForBatch(process.pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE)
        << callerIgnoresIt << ": " << Described(status);
    EXPECT_EQ(ReadWholeFile(logs.File("err")), "") << callerIgnoresIt;
  }
}

// Past a file-size limit (ulimit -f) a save or a figure fails as on a full disk: exit status 1, the
// reason, no temporary file, the earlier file as it was, under each of its names.
TEST(BatchSignals, AFileSizeLimitIsAnOrdinaryWriteFailure) {
  const struct {
    std::vector<std::string> args;
    const char* file;
    bool secondName;  // the file has a second name, so it is written in place
  } cases[] = {
      {{"save", "FILE", "100000"}, "run.txt", false},
      {{"save", "FILE", "100000"}, "run.txt", true},
      {{"plot", "path", "2000", "FILE", "--size", "3000x3000"}, "path.png", false},
      {{"plot", "path", "2000", "FILE", "--size", "3000x3000"}, "path.svg", true},
  };
  for (const auto& c : cases) {
    TempDir work;
    TempDir logs;
    const std::string file = work.File(c.file);
    WriteWholeFile(file, kEarlier);
    std::set<std::string> entries{c.file};
    if (c.secondName) {
      ASSERT_EQ(link(file.c_str(), work.File("second").c_str()), 0);
      entries.insert("second");
    }
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "FILE") arg = file;
    }
    const testing::BatchProcess process = StartBatch(args, logs.File("out"), logs.File("err"), [] {
      const rlimit limit{32768, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    const int status = WaitForBatch(process.pid);
    const std::string what = std::string(c.file) + (c.secondName ? " with a second name" : "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << what << ": " << Described(status);
    EXPECT_EQ(ReadWholeFile(logs.File("err")), "pricemaps-batch: Cannot write " + file + ": File too large\n")
        << what;
    EXPECT_EQ(work.Entries(), entries) << what;
    EXPECT_EQ(ReadWholeFile(file), kEarlier) << what;
    if (c.secondName) {
      EXPECT_EQ(ReadWholeFile(work.File("second")), kEarlier) << what;
    }
  }
}

}  // namespace
}  // namespace pricemaps
