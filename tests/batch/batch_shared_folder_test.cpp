// In a shared sticky folder such as /tmp another user may leave a link under the name a user is
// about to save to, pointing at one of that user's own files. The tool, run as that user, refuses
// to follow it, for a run file and for a figure alike, and the user's file stays as it was.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "runfile/temp_dir.h"

namespace pricemaps {
namespace {

using testing::ReadWholeFile;
using testing::StartBatch;
using testing::TempDir;
using testing::WaitForBatch;
using testing::WriteWholeFile;

constexpr uid_t kVictim = 4201;
constexpr uid_t kPlanter = 4202;

TEST(BatchSharedFolder, ALinkAnotherUserPlantedInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs two users";
  TempDir dir;
  TempDir logs;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(logs.path().c_str(), 0777), 0);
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
    const testing::BatchProcess process = StartBatch(command, logs.File("out"), logs.File("err"), [] {
      if (setgroups(0, nullptr) != 0 || setgid(kVictim) != 0 || setuid(kVictim) != 0) _exit(125);
    });
    const int status = WaitForBatch(process.pid);
    ASSERT_TRUE(WIFEXITED(status)) << command[0];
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
