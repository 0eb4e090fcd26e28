// In a shared sticky folder such as /tmp another user may leave a link under the name a user is
// about to save to, pointing at one of that user's own files. The tool, run as that user, refuses
// to follow it, for a run file and for a figure alike, and the user's file stays as it was.
//
// The tool runs as another user, who must reach everything it uses: its folders and the tool
// itself. A checkout in a private folder (a home folder of mode 0700, a folder of mktemp -d) holds
// a build that user cannot reach, so the tool is copied into the test's own folder, which lies
// where every user can reach it, and so is the leak checker's list of suppressions of the
// sanitizer build, which the tool reads as it ends.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::ReadWholeFile;
using testing::StartBatch;
using testing::TempDir;
using testing::WaitForBatch;
using testing::WriteWholeFile;

constexpr uid_t kVictim = 4201;
constexpr uid_t kPlanter = 4202;
// The child's status when it cannot become the victim.
constexpr int kCannotSwitch = 125;

// Whether a user who is neither owner nor in the group may walk down to `folder`: every folder on
// the way lets others search it.
bool OthersReach(const std::filesystem::path& folder) {
  for (std::filesystem::path at = std::filesystem::absolute(folder); ; at = at.parent_path()) {
    struct stat info {};
    if (stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.root_path()) return true;
  }
}

// The leak checker's options with its suppressions file copied into `dir`, where the other user
// can read it (a sanitized tool that cannot read the file it is told of aborts); "" when the
// options name none.
std::string ReachableLeakOptions(const TempDir& dir) {
  const char* given = std::getenv("LSAN_OPTIONS");
  if (given == nullptr) return "";
  std::string options = given;
  const std::string key = "suppressions=";
  const std::size_t at = options.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  const std::size_t end = std::min(options.find(':', start), options.size());
  const std::string copy = dir.File("lsan.supp");
  std::filesystem::copy_file(options.substr(start, end - start), copy);
  chmod(copy.c_str(), 0644);
  return options.replace(start, end - start, copy);
}

TEST(BatchSharedFolder, ALinkAnotherUserPlantedInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users: run as root to let the test become another one";
  // The test's folders, where the other user can reach them: the temporary folder, or /tmp when
  // TMPDIR names a private one.
  if (!OthersReach(std::filesystem::temp_directory_path())) setenv("TMPDIR", "/tmp", 1);
  if (!OthersReach(std::filesystem::temp_directory_path())) {
    GTEST_SKIP() << "no temporary folder that another user can reach";
  }
  TempDir dir;
  TempDir logs;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(logs.path().c_str(), 0777), 0);
  const std::string tool = dir.File("pricemaps-batch");
  std::filesystem::copy_file(PRICEMAPS_BATCH_EXE, tool);
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
  const std::string leakOptions = ReachableLeakOptions(dir);
  const std::string home = dir.File("home");
  const std::string shared = dir.File("shared");
  std::filesystem::create_directory(home);
  std::filesystem::create_directory(shared);
  ASSERT_EQ(chown(home.c_str(), kVictim, kVictim), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string notes = home + "/notes.txt";
  WriteWholeFile(notes, "the victim's notes\n");
  ASSERT_EQ(chown(notes.c_str(), kVictim, kVictim), 0);

  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"save", shared + "/run.txt", "10"},
        std::vector<std::string>{"plot", "target", shared + "/figure.png"}}) {
    const std::string& planted = command[command[0] == "save" ? 1 : 2];
    std::filesystem::create_symlink(notes, planted);
    ASSERT_EQ(lchown(planted.c_str(), kPlanter, kPlanter), 0);
    const testing::BatchProcess process = StartBatch(
        command, logs.File("out"), logs.File("err"),
        [&leakOptions] {
          if (!leakOptions.empty()) setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
          if (setgroups(0, nullptr) != 0 || setgid(kVictim) != 0 || setuid(kVictim) != 0) _exit(kCannotSwitch);
        },
        tool);
    const int status = WaitForBatch(process.pid);
    ASSERT_TRUE(WIFEXITED(status)) << command[0] << ": " << ReadWholeFile(logs.File("err"));
    // A root without the right to change its user (as in some containers) has no second user.
    if (WEXITSTATUS(status) == kCannotSwitch) GTEST_SKIP() << "cannot become another user here (no CAP_SETUID)";
    ASSERT_NE(WEXITSTATUS(status), 127) << "the other user cannot run " << tool;
    EXPECT_EQ(WEXITSTATUS(status), 1) << command[0];
    EXPECT_EQ(ReadWholeFile(logs.File("err")),
              "pricemaps-batch: Cannot write " + planted +
                  ": Permission denied (a link that another user left in a shared folder is not followed)\n");
    EXPECT_EQ(ReadWholeFile(notes), "the victim's notes\n") << command[0];
    EXPECT_TRUE(std::filesystem::is_symlink(planted)) << command[0];
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 2);
}

}  // namespace
}  // namespace pricemaps
