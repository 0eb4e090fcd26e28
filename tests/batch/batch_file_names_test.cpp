// File names reach the system as the bytes of the command line: no name is decoded as text and
// written back under another name.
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

// A name is the bytes the command line gives, valid UTF-8 or not: the file is written under that
// very name, and no other file appears.
TEST(BatchFileNames, FileNamesAreWrittenAsTheBytesGiven) {
  const std::string figure = "\xff\xfe-fig\xc3(.png";
  const std::string run = "run-\xe9t\xe9.txt";
  TempDir work;
  TempDir logs;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"plot", "target", work.File(figure)},
        std::vector<std::string>{"save", work.File(run), "10"}}) {
    const testing::BatchProcess process = StartBatch(args, logs.File("out"), logs.File("err"));
    const int status = WaitForBatch(process.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0] << ": " << Described(status)
                                                               << ReadWholeFile(logs.File("err"));
  }
  EXPECT_EQ(work.Entries(), (std::set<std::string>{figure, run}));
  EXPECT_EQ(ReadWholeFile(work.File(figure)).substr(1, 3), "PNG");

  // A message names the file by the same bytes.
  const std::string missing = work.File("no-folder-\xff/") + figure;
  const testing::BatchProcess process = StartBatch({"plot", "target", missing}, logs.File("out"), logs.File("err"));
  const int status = WaitForBatch(process.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Described(status);
  EXPECT_EQ(ReadWholeFile(logs.File("err")),
            "pricemaps-batch: Cannot write " + missing + ": No such file or directory\n");
}

}  // namespace
}  // namespace pricemaps
