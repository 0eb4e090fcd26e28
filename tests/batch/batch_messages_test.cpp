// What the tool says on standard error quotes what the user gave, and stays one readable line
// whatever bytes that holds; and the tables of counts are written in whole numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Lines;
using testing::RunBatchOn;
using testing::TempDir;
using testing::WriteWholeFile;

// No raw control byte reaches standard error: each is shown as \xNN, and each message is one line
// (with a usage error's pointer to --help as its second).
TEST(BatchMessages, ControlBytesOfTheUsersInputAreEscaped) {
  using namespace std::string_literals;
  TempDir dir;
  const std::string utf16 = dir.File("utf16.txt");
  // "1\n2\n3\n" in UTF-16 with its byte order mark, as some spreadsheets save a column.
  WriteWholeFile(utf16, "\xff\xfe" "1\0\n\0" "2\0\n\0" "3\0\n\0"s);
  const std::string oddName = dir.File("run\x07\x1b[2J.txt");
  const struct {
    std::vector<std::string> args;
    std::string shown;  // a part of the message, as it must be shown
  } cases[] = {
      {{"estimate", utf16}, "\\x00"},
      {{"--set", "mu=1\x1b[31m", "target"}, "'1\\x1B[31m'"},
      {{"--set", "mu=1\nforged line", "target"}, "1\\x0Aforged line"},
      {{"--load", oddName, "target"}, "run\\x07\\x1B[2J.txt"},
      {{"plot", "pa\x01th", dir.File("figure.svg")}, "pa\\x01th"},
  };
  for (const auto& c : cases) {
    const testing::BatchRun run = RunBatchOn(c.args);
    const std::string what = c.args[0] + " " + c.args[1];
    EXPECT_NE(run.status, 0) << what;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << what << ": " << run.err;
    for (const char byte : run.err) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << what << ": byte " << int{b} << " in " << run.err;
    }
    const std::size_t lines = Lines(run.err).size();
    EXPECT_TRUE(lines == 1 || (lines == 2 && Lines(run.err)[1].rfind("Try ", 0) == 0)) << what << ": " << run.err;
  }
}

// estimate --counts writes each count in all its digits, as density does: a count of 100000 is
// 100000, never the shorter 1e+05 that the shortest form of the double would give.
TEST(BatchMessages, EstimateCountsAreWholeNumbers) {
  TempDir dir;
  const std::string series = dir.File("flat.txt");
  std::string prices;
  for (int k = 0; k <= 100000; ++k) prices += "3\n";
  prices += "9\n";
  WriteWholeFile(series, prices);
  const testing::BatchRun run = RunBatchOn({"estimate", series, "--counts"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 201u);
  // 3 lies in cell 31, 9 in cell 91.
  const std::vector<std::string> row = testing::Fields(lines[31]);
  EXPECT_EQ(row[31], "100000");
  EXPECT_EQ(row[91], "1");
  EXPECT_EQ(run.out.find("e+"), std::string::npos);
}

}  // namespace
}  // namespace pricemaps
