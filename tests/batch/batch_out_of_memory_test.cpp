// A command whose memory runs out partway is abandoned cleanly: one line on standard error, exit
// status 1, no abort, and a save leaves no temporary file and the earlier file as it was. The lack
// of memory is made to happen at a stop check, where each long command passes often.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::ReadWholeFile;
using testing::RunBatchOn;
using testing::TempDir;
using testing::WriteWholeFile;

TEST(BatchOutOfMemory, ALongCommandWithoutMemoryEndsWithOneLineAndStatusOne) {
  const std::vector<std::string> commands[] = {
      {"path", "1000000"},
      {"density", "1000000"},
      {"fit", "1000000"},
      {"save", "FILE", "1000000"},
  };
  for (std::vector<std::string> args : commands) {
    TempDir work;
    const std::string file = work.File("run.txt");
    WriteWholeFile(file, "an earlier file\n");
    for (std::string& arg : args) {
      if (arg == "FILE") arg = file;
    }
    const testing::BatchRun run = RunBatchOn(args, []() -> bool { throw std::bad_alloc(); });
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "pricemaps-batch: out of memory: the command needs more memory than the system gives it\n")
        << args[0];
    EXPECT_EQ(work.Entries().size(), 1u) << args[0];
    EXPECT_EQ(ReadWholeFile(file), "an earlier file\n") << args[0];
  }
}

}  // namespace
}  // namespace pricemaps
