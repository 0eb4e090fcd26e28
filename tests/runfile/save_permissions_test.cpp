// Saving obeys the file's own permissions and links as a plain write would, although it writes a
// temporary file and renames it over the target. The checks run as an unprivileged user: for
// root every file is writable, which would hide a save that replaces a protected file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runfile/as_user.h"
#include "runfile/run_file.h"
#include "runfile/run_file_fixture.h"

namespace pricemaps {
namespace {

using testing::Expect;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// The user and group that own nothing.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Runs `check` as the unprivileged user, as setpriv --reuid would, and returns what it reports
// ("" when all is well); nothing when no unprivileged user can be had. When the tests already run
// unprivileged the check runs here. The check may not use test assertions: a forked child's
// failures would not reach the test.
std::optional<std::string> AsUnprivilegedUser(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  return testing::RunAsUser({kNobody, kNoGroup, {}},
                            [&check] { return geteuid() == 0 ? std::string("still root") : check(); });
}

// Runs `check` as the unprivileged user and expects it to report nothing; skips the test when no
// such user can be had.
#define EXPECT_AS_UNPRIVILEGED_USER(...)                                        \
  do {                                                                          \
    const std::optional<std::string> report = AsUnprivilegedUser(__VA_ARGS__);  \
    if (!report) GTEST_SKIP() << "no unprivileged user to run the save as";     \
    EXPECT_EQ(*report, "");                                                     \
  } while (false)

class SavePermissionsTest : public testing::RunFileTest {
 protected:
  void SetUp() override {
    RunFileTest::SetUp();
    m.saveCount = 0;
    // The folder is the unprivileged user's to write in.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNoGroup), 0);
    }
  }
};

TEST_F(SavePermissionsTest, WriteProtectedFileInAWritableFolderIsRefusedAndKept) {
  WriteWholeFile(m.fileName, "protected run\r\n");
  ASSERT_EQ(chmod(m.fileName.c_str(), 0444), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(m.fileName.c_str(), kNobody, kNoGroup), 0);
  }
  EXPECT_AS_UNPRIVILEGED_USER([&] {
    const Outcome saved = WriteRunFile(m);
    return Expect(!saved, "the save succeeded") +
           Expect(saved.shortReason == "Not saved: Permission denied", "reason: " + saved.shortReason) +
           Expect(ReadWholeFile(m.fileName) == "protected run\r\n", "the file changed") +
           Expect(dir.Entries().size() == 1, "a temporary file stayed");
  });
  struct stat info {};
  ASSERT_EQ(stat(m.fileName.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST_F(SavePermissionsTest, SomeoneElsesFileIsRefusedAndKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a second user to own the file";
  WriteWholeFile(m.fileName, "root's run\r\n");
  ASSERT_EQ(chmod(m.fileName.c_str(), 0644), 0);
  EXPECT_AS_UNPRIVILEGED_USER([&] {
    const Outcome saved = WriteRunFile(m);
    return Expect(!saved, "the save succeeded") +
           Expect(ReadWholeFile(m.fileName) == "root's run\r\n", "the file changed");
  });
}

TEST_F(SavePermissionsTest, DanglingLinkCreatesTheFileItNamesAndStaysALink) {
  const std::string link = dir.File("dang");
  std::filesystem::create_symlink("nowhere.txt", link);
  m.fileName = link;
  EXPECT_AS_UNPRIVILEGED_USER([&] {
    const Outcome saved = WriteRunFile(m);
    return Expect(bool(saved), "not saved: " + saved.reason) +
           Expect(std::filesystem::is_symlink(link), "the link was replaced") +
           Expect(LinesOf(ReadWholeFile(dir.File("nowhere.txt"))).size() == 470u,
                  "nowhere.txt does not hold the run");
  });
}

TEST_F(SavePermissionsTest, ChainOfRelativeLinksIsFollowedAndALoopRefused) {
  std::filesystem::create_directory(dir.path() / "runs");
  std::filesystem::permissions(dir.path() / "runs", std::filesystem::perms::all);
  std::filesystem::create_symlink("runs/second", dir.File("first"));
  std::filesystem::create_symlink("../kept.txt", dir.File("runs/second"));
  std::filesystem::create_symlink("loop-b", dir.File("loop-a"));
  std::filesystem::create_symlink("loop-a", dir.File("loop-b"));
  EXPECT_AS_UNPRIVILEGED_USER([&] {
    ModelState through = m;
    through.fileName = dir.File("first");
    const Outcome saved = WriteRunFile(through);
    ModelState looping = m;
    looping.fileName = dir.File("loop-a");
    const Outcome loop = WriteRunFile(looping);
    return Expect(bool(saved), "not saved: " + saved.reason) +
           Expect(std::filesystem::exists(dir.File("kept.txt")), "kept.txt was not written") +
           Expect(std::filesystem::is_symlink(dir.File("first")), "the first link was replaced") +
           Expect(!loop, "a loop of links was saved through") +
           Expect(std::filesystem::is_symlink(dir.File("loop-a")), "the loop was replaced");
  });
}

TEST_F(SavePermissionsTest, ReplacedFileKeepsItsModeAsTheUserSeesIt) {
  WriteWholeFile(m.fileName, "earlier\r\n");
  ASSERT_EQ(chmod(m.fileName.c_str(), 0604), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(m.fileName.c_str(), kNobody, kNoGroup), 0);
  }
  EXPECT_AS_UNPRIVILEGED_USER([&] {
    const Outcome saved = WriteRunFile(m);
    struct stat info {};
    stat(m.fileName.c_str(), &info);
    return Expect(bool(saved), "not saved: " + saved.reason) +
           Expect((info.st_mode & 0777) == 0604u, "the mode changed");
  });
}

}  // namespace
}  // namespace pricemaps
