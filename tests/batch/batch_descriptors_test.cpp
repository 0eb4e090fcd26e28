// The real tool started with some of its standard descriptors closed (`2>&-`, or a parent that
// closed them): the files it opens never take their place, so no progress line or message is
// written into a saved file, and output sent to a closed descriptor still fails as not written.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Described;
using testing::ReadWholeFile;
using testing::StartBatch;
using testing::TempDir;
using testing::WaitForBatch;

// Runs the tool with the descriptors `closed` closed; returns its wait status.
int RunWithClosed(const std::vector<std::string>& args, const std::vector<int>& closed, const TempDir& logs) {
  const testing::BatchProcess process = StartBatch(args, logs.File("out"), logs.File("err"), [closed] {
    for (int fd : closed) close(fd);
  });
  return WaitForBatch(process.pid);
}

TEST(BatchDescriptors, ASaveWithClosedStandardDescriptorsHoldsOnlyTheRun) {
  TempDir reference;
  const std::string quiet = reference.File("quiet.txt");
  {
    TempDir logs;
    const int status = RunWithClosed({"--seed", "7", "--quiet", "save", quiet, "200000"}, {}, logs);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Described(status);
  }
  const std::string expected = ReadWholeFile(quiet);
  ASSERT_FALSE(expected.empty());
  const std::vector<int> closings[] = {{2}, {1}, {0}, {0, 1, 2}, {1, 2}};
  for (const std::vector<int>& closed : closings) {
    std::string what = "closed:";
    for (int fd : closed) what += " " + std::to_string(fd);
    TempDir work;
    TempDir logs;
    const std::string file = work.File("r1.txt");
    const int status = RunWithClosed({"--seed", "7", "--progress", "save", file, "200000"}, closed, logs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": " << Described(status);
    EXPECT_EQ(ReadWholeFile(file), expected) << what;
    EXPECT_EQ(work.Entries(), std::set<std::string>{"r1.txt"}) << what;
  }
}

// A table for a closed standard output is not written, and the tool says so and fails, as it did
// while the descriptor was closed; a closed standard input reads as one that cannot be read.
TEST(BatchDescriptors, OutputToAClosedDescriptorStillFails) {
  {
    TempDir logs;
    const int status = RunWithClosed({"path", "10"}, {1}, logs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Described(status);
    EXPECT_EQ(ReadWholeFile(logs.File("err")), "pricemaps-batch: cannot write the output\n");
  }
  {
    TempDir logs;
    const int status = RunWithClosed({"estimate", "-"}, {0}, logs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << Described(status);
    EXPECT_EQ(ReadWholeFile(logs.File("out")), "");
  }
}

}  // namespace
}  // namespace pricemaps
