#include <sys/wait.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pricemaps
