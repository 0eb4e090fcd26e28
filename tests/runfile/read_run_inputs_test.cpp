#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runfile/run_file.h"
#include "runfile/run_file_fixture.h"

namespace pricemaps {
namespace {

using testing::ExpectSameInputs;
using testing::ReadWholeFile;
using testing::SetAwkwardInputs;
using testing::WithLine;
using testing::WriteWholeFile;
using ReadRunInputsTest = testing::RunFileTest;

TEST_F(ReadRunInputsTest, WrittenFileRestoresEveryInputExactly) {
  SetAwkwardInputs(m);
  m.saveCount = 50;
  ASSERT_TRUE(WriteRunFile(m));

  // A model with start values, not a copy of m, so that an input the load skipped is not already
  // right by copying.
  ModelState loaded;
  SetStartValues(loaded);
  loaded.fileName = m.fileName;
  const Outcome outcome = ReadRunInputs(loaded);
  ASSERT_TRUE(outcome) << outcome.reason;
  ExpectSameInputs(loaded, m, "round trip");
}

// The number of coefficients comes from the file's own s, not from the s the model had before the
// load.
TEST_F(ReadRunInputsTest, LargerSFillsItsCoefficientsAndKeepsTheOnesBeyond) {
  SetAwkwardInputs(m);  // s = 20
  ASSERT_TRUE(WriteRunFile(m));

  ModelState loaded;
  SetStartValues(loaded);
  // Marker values in the places beyond the file's s: a load that cleared or filled the whole
  // tables up to kMaxS would wipe them out.
  for (int i = 21; i <= kMaxS; ++i) {
    loaded.c(i) = 0.007;
    loaded.d(i) = 0.3;
  }
  loaded.fileName = m.fileName;
  ASSERT_TRUE(ReadRunInputs(loaded));
  EXPECT_EQ(loaded.s, 20);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(loaded.c(i), m.c(i)) << i;
    EXPECT_EQ(loaded.d(i), m.d(i)) << i;
  }
  for (int i = 21; i <= kMaxS; ++i) {
    EXPECT_EQ(loaded.c(i), 0.007) << i;
    EXPECT_EQ(loaded.d(i), 0.3) << i;
  }
}

// The copy is taken before the load, so the comparisons below show whether the load touched the
// derived tables, the colours or the file name. Only KK is expected to change, from 40 back to the
// 20 in the file.
TEST_F(ReadRunInputsTest, ReadChangesNoFieldBeyondTheInputs) {
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  ModelState before = m;
  before.initialValue = m.initialValue = 3.25;
  // Changed after the save: the file was written with saveCount 0, so a load that set the field
  // from it would not leave 777.
  before.saveCount = m.saveCount = 777;
  m.KK = 40;  // the file restores 20; the derived tables stay those of the old build
  ASSERT_TRUE(ReadRunInputs(m));
  EXPECT_EQ(m.KK, 20);
  EXPECT_EQ(m.initialValue, 3.25);
  EXPECT_EQ(m.saveCount, 777);
  EXPECT_EQ(m.fileName, before.fileName);
  EXPECT_EQ(m.colorIndex, before.colorIndex);
  EXPECT_TRUE(m.targetProb == before.targetProb);
  EXPECT_TRUE(m.transMatrix == before.transMatrix);
  EXPECT_TRUE(m.probUp == before.probUp);
}

// Numbers count by their order, not by their lines, so the same 232 items must load however they
// are separated. The first item may be 150 or 0 without upsetting the load, "+2e1" is the 20 that
// KK already has, and a complete byte order mark before the first number is skipped.
TEST_F(ReadRunInputsTest, OtherLayoutsOfTheSameNumbersLoad) {
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> lines = FileLines();

  std::string blankSeparated;  // everything on a few lines, LF only, with runs of blanks and tabs
  // Line ends come only after items 50, 100, 150 and 200. The last item has k = 231, and 231 % 50
  // is 31, so the text ends in the three characters " \t ", which the case without a final line
  // end cuts off again.
  for (std::size_t k = 0; k < 232; ++k) blankSeparated += lines[k] + (k % 50 == 49 ? "\n" : " \t ");
  std::string lfOnly;
  for (const std::string& line : lines) lfOnly += line + "\n";

  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"first line 150", WithLine(lines, 1, " 150 ")},
      {"first line 0", WithLine(lines, 1, "0")},
      {"LF line ends", lfOnly},
      {"blank separated", blankSeparated},
      {"input block only, no final line end", blankSeparated.substr(0, blankSeparated.size() - 3)},
      {"plus sign and exponent", WithLine(lines, 2, "+2e1")},
      {"byte order mark", "\xEF\xBB\xBF" + lfOnly},
      {"lone CR line ends", [&] {
         std::string cr;
         for (const std::string& line : lines) cr += line + "\r";
         return cr;
       }()},
  };
  for (const Case& c : cases) {
    ModelState loaded;
    SetStartValues(loaded);
    // Differs from the 20 in the file, so that KK matches m only if it was really read.
    loaded.KK = 5;
    loaded.fileName = dir.File("other.txt");
    WriteWholeFile(loaded.fileName, c.content);
    const Outcome outcome = ReadRunInputs(loaded);
    EXPECT_TRUE(outcome) << c.what << ": " << outcome.reason;
    ExpectSameInputs(loaded, m, c.what);
  }
}

// Covers the ways a file can be refused: it cannot be opened, it ends early, an item is no number,
// or a value breaks a rule. Errors of the first three kinds name the file or the line, those of
// the last kind the parameter.
TEST_F(ReadRunInputsTest, BrokenFileChangesNoInputAndSaysWhy) {
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  const std::vector<std::string> lines = FileLines();
  const std::string name = dir.File("broken.txt");
  std::string upToAlpha100;
  // 32 lines reach up to alpha, and 100 more end the text after alphaN(100), half way through the
  // last table.
  for (std::size_t k = 0; k < 32 + 100; ++k) upToAlpha100 += lines[k] + "\r\n";

  // The limits differ by parameter: d and alpha must lie strictly between 0 and 1, alphaN may
  // equal either, and c may be 0 but not below it, with no tolerance even for -1e-300. Raising
  // c(1) to 0.6 lifts the sum of c to 1.08, which is refused although each c alone is acceptable.
  // The messages show the value as parsed, not as typed: "-1E-300" in the file is reported as
  // -1e-300.
  struct Case {
    const char* what;
    std::optional<std::string> content;  // none: the file does not exist
    std::string reason;
    std::string shown;  // the short reason, without the file's name
  } cases[] = {
      {"missing", std::nullopt, "Cannot open " + name + ": No such file or directory",
       "Not loaded: No such file or directory"},
      {"empty", "", name + " ends before the input data are complete",
       "Not loaded: the file ends before the input data are complete"},
      {"blanks only", "  \r\n \r\n", name + " ends before the input data are complete",
       "Not loaded: the file ends before the input data are complete"},
      {"cut in alphaN", upToAlpha100, name + " ends before the input data are complete",
       "Not loaded: the file ends before the input data are complete"},
      {"cut after s", WithLine(lines, 5, " 13 ").substr(0, 25), name + " ends before the input data are complete",
       "Not loaded: the file ends before the input data are complete"},
      {"nan for KK", WithLine(lines, 2, " nan "), name + ": line 2 holds no number",
       "Not loaded: line 2 holds no number"},
      {"inf for mu", WithLine(lines, 3, " inf "), name + ": line 3 holds no number",
       "Not loaded: line 3 holds no number"},
      {"trailing letters", WithLine(lines, 7, " 1.5abc "), name + ": line 7 holds no number",
       "Not loaded: line 7 holds no number"},
      {"comma", WithLine(lines, 20, " 0,91 "), name + ": line 20 holds no number",
       "Not loaded: line 20 holds no number"},
      {"last alphaN", WithLine(lines, 232, " 0.2x "), name + ": line 232 holds no number",
       "Not loaded: line 232 holds no number"},
      {"very long token", WithLine(lines, 4, std::string(5000, '1')), name + ": line 4 holds no number",
       "Not loaded: line 4 holds no number"},
      {"text for s", WithLine(lines, 5, " thirteen "), name + ": line 5 holds no number",
       "Not loaded: line 5 holds no number"},
      {"nan on line 3, lone CR line ends", [&] {
         std::string cr;
         for (std::size_t k = 0; k < lines.size(); ++k) cr += (k == 2 ? "nan" : lines[k]) + "\r";
         return cr;
       }(), name + ": line 3 holds no number",
       "Not loaded: line 3 holds no number"},
      {"half a byte order mark", "\xEF\xBB" + WithLine(lines, 1, "200"), name + ": line 1 holds no number",
       "Not loaded: line 1 holds no number"},
      {"s 0", WithLine(lines, 5, " 0 "), name + ": s must be a whole number from 1 to 50",
       "Not loaded: s must be a whole number from 1 to 50"},
      {"s 51", WithLine(lines, 5, " 51 "), name + ": s must be a whole number from 1 to 50",
       "Not loaded: s must be a whole number from 1 to 50"},
      {"s 13.5", WithLine(lines, 5, " 13.5 "), name + ": s must be a whole number from 1 to 50",
       "Not loaded: s must be a whole number from 1 to 50"},
      {"s -1", WithLine(lines, 5, "-1 "), name + ": s must be a whole number from 1 to 50",
       "Not loaded: s must be a whole number from 1 to 50"},
      {"s 1e9", WithLine(lines, 5, " 1e9 "), name + ": s must be a whole number from 1 to 50",
       "Not loaded: s must be a whole number from 1 to 50"},
      // A negative c would give the chain negative transition probabilities; line 8 holds c(3),
      // line 18 c(13).
      {"negative c(3)", WithLine(lines, 8, " -0.01 "), name + ": c(3) = -0.01 is below 0",
       "Not loaded: c(3) = -0.01 is below 0"},
      {"tiny negative c(13)", WithLine(lines, 18, "-1E-300"), name + ": c(13) = -1e-300 is below 0",
       "Not loaded: c(13) = -1e-300 is below 0"},
      // Every rule of the parameter windows holds for a load: line 6 holds c(1), 19 d(1), 32
      // alpha, 33 alphaN(1) and 232 alphaN(200).
      {"c sum 1.08", WithLine(lines, 6, " 0.6 "), name + ": c(1) + ... + c(13) = 1.0800000000000003 is not below 1",
       "Not loaded: c(1) + ... + c(13) = 1.0800000000000003 is not below 1"},
      {"d(1) 1", WithLine(lines, 19, " 1 "), name + ": d(1) = 1 is not between 0 and 1",
       "Not loaded: d(1) = 1 is not between 0 and 1"},
      {"d(13) 0", WithLine(lines, 31, " 0 "), name + ": d(13) = 0 is not between 0 and 1",
       "Not loaded: d(13) = 0 is not between 0 and 1"},
      {"alpha 5", WithLine(lines, 32, " 5 "), name + ": alpha = 5 is not between 0 and 1",
       "Not loaded: alpha = 5 is not between 0 and 1"},
      {"alphaN(1) 1e300", WithLine(lines, 33, " 1e300 "), name + ": alphaN(1) = 1e+300 is not within 0 to 1",
       "Not loaded: alphaN(1) = 1e+300 is not within 0 to 1"},
      {"alphaN(200) below 0", WithLine(lines, 232, "-0.001 "),
       name + ": alphaN(200) = -0.001 is not within 0 to 1", "Not loaded: alphaN(200) = -0.001 is not within 0 to 1"},
  };
  for (const Case& c : cases) {
    // A fresh model for each case, so that inputs changed wrongly by one case cannot hide or cause
    // a failure in the next.
    ModelState state;
    SetStartValues(state);
    SetAwkwardInputs(state);  // values the file would overwrite if it were read
    state.fileName = name;
    // Clears what the previous case wrote, since a case without content needs the name to be
    // absent; remove does not mind a file that is not there.
    std::filesystem::remove(name);
    if (c.content) WriteWholeFile(name, *c.content);
    const ModelState before = state;
    const Outcome outcome = ReadRunInputs(state);
    EXPECT_FALSE(outcome) << c.what;
    EXPECT_EQ(outcome.reason, c.reason) << c.what;
    EXPECT_EQ(outcome.shortReason, c.shown) << c.what;
    ExpectSameInputs(state, before, c.what);
  }
}

// The reason begins with "Cannot read", not with the "Cannot open" of a missing file, followed by
// the system's own text for a directory.
TEST_F(ReadRunInputsTest, DirectoryInsteadOfAFileIsRefused) {
  const std::string before = std::to_string(m.KK);
  m.fileName = dir.path().string();
  const Outcome outcome = ReadRunInputs(m);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, "Cannot read " + m.fileName + ": Is a directory");
  EXPECT_EQ(outcome.shortReason, "Not loaded: Is a directory");
  EXPECT_EQ(std::to_string(m.KK), before);
}

// Only a plain file holds a run: a device that never ends, or a named pipe that nobody writes
// into, is refused at once instead of holding the program.
TEST_F(ReadRunInputsTest, PipesAndDevicesAreRefusedWithoutWaiting) {
  const std::string pipe = (dir.path() / "pipe").string();
  // Opening a named pipe for reading normally blocks until a writer comes, and none ever does
  // here, so a reader that waited would hang this test instead of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_TRUE(std::filesystem::exists("/dev/zero"));
  SetAwkwardInputs(m);
  const ModelState before = m;
  for (const std::string& name : {std::string("/dev/zero"), pipe}) {
    m.fileName = name;
    const Outcome outcome = ReadRunInputs(m);
    EXPECT_FALSE(outcome) << name;
    EXPECT_EQ(outcome.reason, "Cannot read " + name + ": not a regular file");
    EXPECT_EQ(outcome.shortReason, "Not loaded: not a regular file");
    ExpectSameInputs(m, before, name);
  }
}

// An item far longer than any number is not taken as one, and reading stops there.
TEST_F(ReadRunInputsTest, OverlongItemIsRefused) {
  m.fileName = (dir.path() / "long.txt").string();
  WriteWholeFile(m.fileName, std::string(100000, '7') + "\r\n");
  SetAwkwardInputs(m);
  const ModelState before = m;
  const Outcome outcome = ReadRunInputs(m);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.reason, m.fileName + ": line 1 holds no number");
  EXPECT_EQ(outcome.shortReason, "Not loaded: line 1 holds no number");
  ExpectSameInputs(m, before, "long item");
}

// The input block must be complete within the first 4 MiB. A saved block padded with blank lines
// up to that bound loads; one more blank line and it is refused; and a file of 64 MiB of blank
// lines is refused for the bound (read to its end, it would be refused for ending early).
TEST_F(ReadRunInputsTest, AnInputBlockNotCompleteWithinItsBoundIsRefusedAtOnce) {
  constexpr std::size_t kBound = 4u << 20;
  m.saveCount = 0;
  ASSERT_TRUE(WriteRunFile(m));
  const std::string saved = ReadWholeFile(m.fileName);
  // The dashes open the part after the input block, so searching backwards from them finds the
  // block's last digit.
  const std::size_t block = saved.find("-----");
  ASSERT_NE(block, std::string::npos);
  // What the reader must take of the block: its last number and the byte that ends it.
  const std::size_t blockBytes = saved.find_last_not_of(" \r\n", block - 1) + 2;
  SetAwkwardInputs(m);
  const ModelState before = m;
  const std::string padded = dir.File("padded.txt");
  // The first padding puts the ending byte exactly at byte 4194304, the last one within the bound;
  // the second pushes it one byte beyond, which must be refused.
  for (const std::size_t blank : {kBound - blockBytes, kBound - blockBytes + 1}) {
    WriteWholeFile(padded, std::string(blank, '\n') + saved);
    ModelState loaded = before;
    loaded.fileName = padded;
    const Outcome outcome = ReadRunInputs(loaded);
    if (blank + blockBytes <= kBound) {
      EXPECT_TRUE(outcome) << blank << ": " << outcome.reason;
      // The model held the awkward s of 20 before, so 13 shows that the block was read.
      EXPECT_EQ(loaded.s, 13);
    } else {
      EXPECT_FALSE(outcome) << blank;
      EXPECT_EQ(outcome.reason, padded + " holds no complete input data within its first 4 MiB");
      EXPECT_EQ(outcome.shortReason, "Not loaded: the file holds no complete input data within its first 4 MiB");
      ExpectSameInputs(loaded, before, "padded beyond the bound");
    }
  }

  const std::string huge = dir.File("huge.txt");
  // 16 times the bound, with no number at all. The short reason tells the two refusals apart: a
  // reader that went to the end would report that the file ends too early.
  WriteWholeFile(huge, std::string(16 * kBound, '\n'));
  m.fileName = huge;
  // Only the load is timed, not the writing of the 64 MiB, and on a clock that is never set back.
  // The limit is elapsed time, so other load on the machine counts towards it.
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = ReadRunInputs(m);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.shortReason, "Not loaded: the file holds no complete input data within its first 4 MiB");
  EXPECT_LT(seconds, 1.0);
  ExpectSameInputs(m, before, "64 MiB of blank lines");
}

// With no name at all the warning still says why.
TEST_F(ReadRunInputsTest, EmptyNameSaysWhy) {
  m.fileName.clear();
  const Outcome outcome = ReadRunInputs(m);
  EXPECT_FALSE(outcome);
  // The empty name leaves nothing between "Cannot open " and the colon, so the system's text alone
  // has to explain the refusal.
  EXPECT_EQ(outcome.reason, "Cannot open : No such file or directory");
  EXPECT_EQ(outcome.shortReason, "Not loaded: No such file or directory");
}

}  // namespace
}  // namespace pricemaps
