// Loads of broken and odd run files and saves that fail half way, as one table. Beside the model
// stands an earlier run file; every case leaves it, and every input of the model, exactly as they
// were (a sound file loads exactly the inputs written into it), and leaves no stray file behind.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runfile/run_file.h"
#include "runfile/run_file_fixture.h"

namespace pricemaps {
namespace {

using testing::ExpectSameInputs;
using testing::ReadWholeFile;
using testing::SameInputs;
using testing::SetAwkwardInputs;
using testing::WithLine;
using testing::WriteWholeFile;

constexpr std::size_t kInputLines = 232;  // the input block of a file with s = 13
constexpr char kCutShort[] = "Not loaded: the file ends before the input data are complete";
constexpr char kBadS[] = "Not loaded: s must be a whole number from 1 to 50";

struct Case {
  std::string what;
  // A load reads `content` from a file of its own; a save writes over the earlier file.
  enum class Kind { kLoad, kSave } kind = Kind::kLoad;
  std::string content;
  // The short reason of the refusal; empty for a file that loads.
  std::string refused;
  // A save: the bytes a file may grow to before every write fails (as on a full disk), and the
  // progress report (1, 2, ...) at which the user cancels, 0 for none.
  rlim_t sizeLimit = RLIM_INFINITY;
  int cancelAt = 0;
};

std::string NoNumberOn(std::size_t line) { return "Not loaded: line " + std::to_string(line) + " holds no number"; }

std::vector<Case> Cases(const std::vector<std::string>& lines, const std::string& written) {
  std::vector<Case> cases;
  // Cut after every line of the input block, with either line end.
  for (std::size_t cut = 0; cut < kInputLines; ++cut) {
    for (const char* end : {"\r\n", "\n"}) {
      std::string content;
      for (std::size_t k = 0; k < cut; ++k) content += lines[k] + end;
      cases.push_back({"cut after line " + std::to_string(cut) + (end[1] ? " (CR LF)" : " (LF)"),
                       Case::Kind::kLoad, content, kCutShort});
    }
  }
  // A non-number at every place of the input block, and every kind of non-number at one place.
  for (std::size_t line = 1; line <= kInputLines; ++line) {
    cases.push_back({"word on line " + std::to_string(line), Case::Kind::kLoad, WithLine(lines, line, " 0.5x "),
                     NoNumberOn(line)});
  }
  for (const char* word : {"nan", "inf", "-inf", "1e400", "-1e400", "0x10", "1,5", ".", "-", "e5", "1e", "--1",
                           "\x01", "\xff\xfe"}) {
    cases.push_back({std::string("'") + word + "' for sigma", Case::Kind::kLoad, WithLine(lines, 4, word),
                     NoNumberOn(4)});
  }
  for (const char* s : {" 0 ", " 51 ", " 13.5 ", "-1 ", " 1e9 "}) {
    cases.push_back({std::string("s of") + s, Case::Kind::kLoad, WithLine(lines, 5, s), kBadS});
  }
  // Sound files: CR LF as written, LF, and garbage after the input block.
  std::string lineFeeds;
  for (const std::string& line : lines) lineFeeds += line + "\n";
  std::string garbage;
  for (std::size_t k = 0; k < kInputLines + 14; ++k) garbage += lines[k] + "\r\n";
  static constexpr char kGarbage[] = "\x01\xff garbage nan inf 1e400\0\0";
  garbage += std::string(kGarbage, sizeof kGarbage - 1);  // the two NULs included
  cases.push_back({"as written (CR LF)", Case::Kind::kLoad, written, ""});
  cases.push_back({"LF line ends", Case::Kind::kLoad, lineFeeds, ""});
  cases.push_back({"trailing garbage", Case::Kind::kLoad, garbage, ""});

  // Saves that fail half way: before the first byte, at the first, within the input block,
  // within the labelled block, among the prices; and saves cancelled at the first and the second
  // progress report.
  const auto offsetOfLine = [&lines](std::size_t line) {
    rlim_t offset = 0;
    for (std::size_t k = 0; k + 1 < line; ++k) offset += lines[k].size() + 2;
    return offset;
  };
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, offsetOfLine(100) + 3, offsetOfLine(kInputLines + 20),
                       offsetOfLine(lines.size()) + 20000}) {
    cases.push_back({"save failing after " + std::to_string(limit) + " bytes", Case::Kind::kSave, "",
                     "Not saved: File too large", limit});
  }
  for (int report : {1, 2}) {
    cases.push_back({"save cancelled at report " + std::to_string(report), Case::Kind::kSave, "", "Save cancelled",
                     RLIM_INFINITY, report});
  }
  return cases;
}

// While it lives, files may grow to `limit` bytes at most; a write beyond fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    if (limit == RLIM_INFINITY) return;
    active_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = limit;
    active_ = active_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    if (!active_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

// The inputs a run file holds, and the random sequence a save draws from.
void CopyInputs(const ModelState& from, ModelState& to) {
  to.KK = from.KK;
  to.mu = from.mu;
  to.sigma = from.sigma;
  to.s = from.s;
  to.c = from.c;
  to.d = from.d;
  to.alpha = from.alpha;
  to.alphaN = from.alphaN;
  to.random = from.random;
  to.fileName = from.fileName;
  to.saveCount = from.saveCount;
}

using LoadAndSaveCases = testing::RunFileTest;

TEST_F(LoadAndSaveCases, EveryCaseLeavesTheInputsAndTheEarlierFileAsTheyWere) {
  m.saveCount = 3;
  ASSERT_TRUE(WriteRunFile(m));
  m.saveCount = 140000;  // the saves go on past every failing point and two progress reports
  const std::string earlier = ReadWholeFile(m.fileName);
  const std::vector<std::string> lines = FileLines();
  ASSERT_GT(lines.size(), kInputLines);
  const std::string loaded = dir.File("loaded.txt");

  // Two models for all cases, their inputs set afresh for each: a copy of a whole model per case
  // would cost the sanitizer build more than the cases themselves. `expected` holds what the
  // inputs must be afterwards: as they were, or for a sound file the inputs it was written from
  // (with the coefficients beyond its s as they were).
  ModelState state = m;
  ModelState expected = m;
  for (const Case& c : Cases(lines, earlier)) {
    SCOPED_TRACE(c.what);
    CopyInputs(m, state);
    if (c.kind == Case::Kind::kLoad) SetAwkwardInputs(state);  // what a load would overwrite
    CopyInputs(state, expected);
    Outcome outcome;
    if (c.kind == Case::Kind::kLoad) {
      WriteWholeFile(loaded, c.content);
      state.fileName = loaded;
      outcome = ReadRunInputs(state);
      state.fileName = m.fileName;
      EXPECT_EQ(ReadWholeFile(loaded), c.content) << "a load writes nothing";
      std::filesystem::remove(loaded);
      if (c.refused.empty()) {
        const Table<double, 0, kMaxS> keptC = expected.c, keptD = expected.d;
        CopyInputs(m, expected);
        for (int i = m.s + 1; i <= kMaxS; ++i) {
          expected.c(i) = keptC(i);
          expected.d(i) = keptD(i);
        }
      }
    } else {
      int reports = 0;
      FileSizeLimit limit(c.sizeLimit);
      ASSERT_TRUE(limit.active() || c.sizeLimit == RLIM_INFINITY);
      outcome = WriteRunFile(state, [&](double) { return ++reports != c.cancelAt; });
    }
    EXPECT_EQ(outcome.shortReason, c.refused);
    EXPECT_EQ(outcome.ok, c.refused.empty());
    if (!SameInputs(state, expected)) ExpectSameInputs(state, expected, c.what);
    EXPECT_TRUE(SameSequence(state.random, expected.random));
    EXPECT_EQ(ReadWholeFile(m.fileName), earlier);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"mydata.txt"});
  }
}

}  // namespace
}  // namespace pricemaps
