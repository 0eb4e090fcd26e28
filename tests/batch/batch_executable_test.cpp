#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "runfile/temp_dir.h"

namespace pricemaps {
namespace {

// The exit status of the real program run by the shell with the given arguments, its standard
// output and standard error going to files.
int RunExecutable(const std::string& arguments, const std::string& out, const std::string& err) {
  const std::string command =
      std::string("'") + PRICEMAPS_BATCH_EXE + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchExecutable, ExitStatusesReachTheShell) {
  testing::TempDir dir;
  const std::string out = dir.File("out.csv");
  const std::string err = dir.File("err.txt");
  struct Case {
    std::string arguments;
    int status;
    bool printsOnStdout;
  } cases[] = {
      {"target", 0, true},
      {"--help", 0, true},
      {"--seed 4 path 3", 0, true},
      {"frobnicate", 2, false},
      {"--set c=0.15 split", 2, false},
      {"--load '" + dir.File("missing.txt") + "' target", 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunExecutable(c.arguments, out, err), c.status) << c.arguments;
    EXPECT_EQ(testing::ReadWholeFile(out).empty(), !c.printsOnStdout) << c.arguments;
    EXPECT_EQ(testing::ReadWholeFile(err).empty(), c.status == 0) << c.arguments;
  }
  RunExecutable("target", out, err);
  EXPECT_EQ(testing::ReadWholeFile(out).rfind("cell,targetProb,density\n1,", 0), 0u);
}

// A termination request during a long command ends the tool by that signal, instead of being
// caught and ignored: the shell sees status 128 + 15, as for any program ended so, and a script
// can stop. Should the request be ignored, the tool is killed after 5 s (status 128 + 9).
TEST(BatchExecutable, TerminationStopsALongCommand) {
  testing::TempDir dir;
  const std::string err = dir.File("err.txt");
  const std::string script = std::string("'") + PRICEMAPS_BATCH_EXE +
                             "' path 1000000000000 >/dev/null 2>'" + err + "' & pid=$!\n"
                             "sleep 0.3\n"
                             "kill -TERM $pid\n"
                             "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done\n"
                             "kill -KILL $pid 2>/dev/null\n"
                             "wait $pid\n";
  const std::string scriptFile = dir.File("run.sh");
  testing::WriteWholeFile(scriptFile, script);
  const int status = std::system(("sh '" + scriptFile + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(testing::ReadWholeFile(err), "pricemaps-batch: path: interrupted\n");
}

// A named pipe that nobody writes into is refused at once, not waited on.
TEST(BatchExecutable, LoadOfAPipeIsRefusedWithoutWaiting) {
  testing::TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string out = dir.File("out.csv");
  const std::string err = dir.File("err.txt");
  EXPECT_EQ(RunExecutable("--load '" + pipe + "' target", out, err), 1);
  EXPECT_EQ(testing::ReadWholeFile(err), "pricemaps-batch: Cannot read " + pipe + ": not a regular file\n");
}

}  // namespace
}  // namespace pricemaps
