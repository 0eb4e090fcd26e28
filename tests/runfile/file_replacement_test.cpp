// How a save replaces an existing file: a complete new file renamed over it when a new file would
// be the same file to its users (owner, group, mode, one name), otherwise the file written in place
// with its earlier content kept aside until the write succeeded; names as long as the system
// allows; and no link followed that another user planted in a shared sticky folder. The cases
// with several users run the save as those users in a forked child.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "runfile/as_user.h"
#include "runfile/replacing_file.h"
#include "runfile/run_file.h"
#include "runfile/run_file_fixture.h"

namespace pricemaps {
namespace {

using testing::Expect;
using testing::ReadWholeFile;
using testing::TestUser;
using testing::WriteWholeFile;

constexpr gid_t kTeam = 4100;
const TestUser kOwner{4101, 4101, {}};
const TestUser kTeamMate{4102, 4102, {kTeam}};
const TestUser kStranger{4103, 4103, {}};

struct stat StatOf(const std::string& name) {
  struct stat info {};
  stat(name.c_str(), &info);
  return info;
}

class FileReplacementTest : public testing::RunFileTest {
 protected:
  void SetUp() override {
    RunFileTest::SetUp();
    m.saveCount = 0;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  }
  // The number of lines of a run file with no saved steps but its start.
  static constexpr std::size_t kRunLines = 470;
  bool HoldsTheRun(const std::string& name) const { return LinesOf(ReadWholeFile(name)).size() == kRunLines; }
  // A folder of the test's directory, owned as given.
  std::string Folder(const std::string& name, uid_t uid, gid_t gid, mode_t mode) const {
    const std::string folder = dir.File(name);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(chown(folder.c_str(), uid, gid), 0);
    EXPECT_EQ(chmod(folder.c_str(), mode), 0);
    return folder;
  }
  static void OwnedFile(const std::string& name, const std::string& content, uid_t uid, gid_t gid, mode_t mode) {
    WriteWholeFile(name, content);
    EXPECT_EQ(chown(name.c_str(), uid, gid), 0);
    EXPECT_EQ(chmod(name.c_str(), mode), 0);
  }
};

TEST_F(FileReplacementTest, NamesAsLongAsTheSystemAllowsAreSavedAndReplaced) {
  const std::string longest = dir.File(std::string(251, 'r') + ".txt");
  m.fileName = longest;
  ASSERT_TRUE(WriteRunFile(m));
  EXPECT_TRUE(HoldsTheRun(longest));
  WriteWholeFile(longest, "earlier\r\n");
  const Outcome again = WriteRunFile(m);
  EXPECT_TRUE(again) << again.reason;
  EXPECT_TRUE(HoldsTheRun(longest));
  // Written in place too (a second name makes it so), the temporary names still fit.
  ASSERT_EQ(link(longest.c_str(), dir.File("second").c_str()), 0);
  const Outcome inPlace = WriteRunFile(m);
  EXPECT_TRUE(inPlace) << inPlace.reason;
  EXPECT_EQ(dir.Entries().size(), 2u);

  m.fileName = dir.File(std::string(252, 'r') + ".txt");
  const Outcome tooLong = WriteRunFile(m);
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(tooLong.shortReason, "Not saved: File name too long");
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// A file with a second name is one file under two names: both show the new run.
TEST_F(FileReplacementTest, AFileWithHardLinksIsWrittenInPlaceAndStaysOneFile) {
  WriteWholeFile(m.fileName, "earlier\r\n");
  const std::string other = dir.File("other-name.txt");
  ASSERT_EQ(link(m.fileName.c_str(), other.c_str()), 0);
  const ino_t inode = StatOf(m.fileName).st_ino;
  const Outcome saved = WriteRunFile(m);
  ASSERT_TRUE(saved) << saved.reason;
  EXPECT_TRUE(HoldsTheRun(m.fileName));
  EXPECT_EQ(ReadWholeFile(other), ReadWholeFile(m.fileName));
  EXPECT_EQ(StatOf(m.fileName).st_ino, inode);
  EXPECT_EQ(StatOf(m.fileName).st_nlink, 2u);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"mydata.txt", "other-name.txt"}));
}

// A team member saves over the owner's file in a shared group folder: the file stays the owner's,
// in the team's group, with its mode, so that the owner is not locked out of it.
TEST_F(FileReplacementTest, ATeamMatesSaveKeepsTheOwnersFileTheOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "needs several users";
  const std::string shared = Folder("shared", kOwner.uid, kTeam, 02775);
  const std::string file = shared + "/run.txt";
  OwnedFile(file, "the owner's run\r\n", kOwner.uid, kTeam, 0664);
  const ino_t inode = StatOf(file).st_ino;
  EXPECT_AS_USER(kTeamMate, [&] {
    ModelState mate = m;
    mate.fileName = file;
    const Outcome saved = WriteRunFile(mate);
    return Expect(bool(saved), "not saved: " + saved.reason);
  });
  const struct stat after = StatOf(file);
  EXPECT_EQ(after.st_uid, kOwner.uid);
  EXPECT_EQ(after.st_gid, kTeam);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_TRUE(HoldsTheRun(file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
}

// Where a new file can be made the same as the old one, it is renamed over it: a save by root
// keeps the user's file the user's.
TEST_F(FileReplacementTest, ARenamedFileKeepsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a second user";
  OwnedFile(m.fileName, "the owner's run\r\n", kOwner.uid, kTeam, 0640);
  const ino_t inode = StatOf(m.fileName).st_ino;
  const Outcome saved = WriteRunFile(m);
  ASSERT_TRUE(saved) << saved.reason;
  const struct stat after = StatOf(m.fileName);
  EXPECT_NE(after.st_ino, inode) << "not renamed over";
  EXPECT_EQ(after.st_uid, kOwner.uid);
  EXPECT_EQ(after.st_gid, kTeam);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_TRUE(HoldsTheRun(m.fileName));
}

// The owner may write the file but not the folder: the file is written in place, its new content
// waiting meanwhile in the temporary folder, which is left as it was. A new name in that folder
// is refused as a plain write would refuse it.
TEST_F(FileReplacementTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a second user";
  const std::string locked = Folder("locked", 0, 0, 0755);
  const std::string scratch = Folder("scratch", kOwner.uid, kOwner.gid, 0700);
  const std::string file = locked + "/run.txt";
  OwnedFile(file, "earlier\r\n", kOwner.uid, kOwner.gid, 0644);
  EXPECT_AS_USER(kOwner, [&] {
    setenv("TMPDIR", scratch.c_str(), 1);
    ModelState owner = m;
    owner.fileName = file;
    const Outcome saved = WriteRunFile(owner);
    owner.fileName = locked + "/new.txt";
    const Outcome fresh = WriteRunFile(owner);
    // With TMPDIR naming a folder that is not there the new content has nowhere to wait: the
    // message names TMPDIR, which is what the user can mend.
    setenv("TMPDIR", (scratch + "/gone").c_str(), 1);
    owner.fileName = file;
    const Outcome noTemporary = WriteRunFile(owner);
    const std::string expected = "Cannot write " + file +
                                 ": Permission denied in its folder, and the temporary folder TMPDIR=" + scratch +
                                 "/gone cannot hold its new content: No such file or directory";
    return Expect(bool(saved), "not saved: " + saved.reason) +
           Expect(!fresh && fresh.shortReason == "Not saved: Permission denied", "new name: " + fresh.shortReason) +
           Expect(!noTemporary && noTemporary.reason == expected, "without TMPDIR: " + noTemporary.reason);
  });
  EXPECT_TRUE(HoldsTheRun(file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch), {}), 0);
}

// Under a file-size limit the in-place write fails like any write: whether the new content cannot
// be completed, or the earlier content (larger than the limit) cannot be kept aside, the file and
// its second name still hold what they held, and nothing is left behind.
TEST_F(FileReplacementTest, AnInPlaceWriteThatFailsLeavesTheEarlierFile) {
  const std::string other = dir.File("other-name.txt");
  for (const std::size_t earlierBytes : {std::size_t{100}, std::size_t{200000}}) {
    std::filesystem::remove(other);
    const std::string earlier(earlierBytes, 'e');
    WriteWholeFile(m.fileName, earlier);
    ASSERT_EQ(link(m.fileName.c_str(), other.c_str()), 0);
    ModelState big = m;
    big.saveCount = earlierBytes < 1000 ? 100000 : 0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{100000, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      const Outcome saved = WriteRunFile(big);
      _exit(!saved && saved.shortReason == "Not saved: File too large" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << earlierBytes;
    EXPECT_EQ(ReadWholeFile(m.fileName), earlier);
    EXPECT_EQ(ReadWholeFile(other), earlier);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"mydata.txt", "other-name.txt"})) << earlierBytes;
  }
}

// The disk fills while the file is written in place: the earlier content is put back. The file
// lies on a small memory file system of its own (mounted in a private mount namespace, so nothing
// outside the test sees it), in a folder the user may not write, so that the new content waits in
// the temporary folder on another disk and the in-place write is what meets the full disk.
TEST_F(FileReplacementTest, AnInPlaceWriteThatMeetsAFullDiskPutsTheEarlierContentBack) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string mountPoint = Folder("small-disk", 0, 0, 0755);
  const std::string scratch = Folder("scratch", kOwner.uid, kOwner.gid, 0700);
  const std::string earlier(20000, 'e');
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ends[0]);
    std::string report;
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k,mode=0755") != 0) {
      report = "\x01";
    } else {
      const std::string file = mountPoint + "/run.txt";
      OwnedFile(file, earlier, kOwner.uid, kOwner.gid, 0644);
      // What is left free holds the earlier content again, not the new one.
      std::string filler(128 * 1024 - 20480 - 8192, 'f');
      WriteWholeFile(mountPoint + "/filler", filler);
      const std::optional<std::string> saved = testing::RunAsUser(kOwner, [&] {
        setenv("TMPDIR", scratch.c_str(), 1);
        ModelState owner = m;
        owner.fileName = file;
        owner.saveCount = 6000;
        const Outcome outcome = WriteRunFile(owner);
        return Expect(!outcome, "the save succeeded") +
               Expect(outcome.shortReason == "Not saved: No space left on device", "reason: " + outcome.shortReason);
      });
      report = saved.value_or("cannot run as the owner") +
               Expect(ReadWholeFile(file) == earlier, "the earlier content is not back") +
               Expect(std::distance(std::filesystem::directory_iterator(mountPoint), {}) == 2, "stray files") +
               Expect(std::distance(std::filesystem::directory_iterator(scratch), {}) == 0,
                      "temporary files stayed");
    }
    if (write(ends[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(ends[1]);
  std::string report;
  char buffer[512];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (report == "\x01") GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(report, "");
}

// Another user plants a link in a shared sticky folder (as /tmp is), pointing at the victim's
// file, under the name the victim's save will use: the save refuses it and the victim's file
// stays. The same link made by the victim, or by the folder's owner, or in a folder that is not
// sticky, leads where it points, as the kernel's own rule for such links has it.
TEST_F(FileReplacementTest, ALinkPlantedByAnotherUserInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs several users";
  const std::string home = Folder("home", kOwner.uid, kOwner.gid, 0755);
  const std::string notes = home + "/notes.txt";
  const struct {
    const char* folder;
    mode_t mode;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"sticky-stranger", 01777, kStranger.uid, false},
      {"sticky-own", 01777, kOwner.uid, true},
      {"sticky-folder-owner", 01777, 0, true},
      {"open-stranger", 0777, kStranger.uid, true},
  };
  for (const auto& c : cases) {
    OwnedFile(notes, "the victim's notes\r\n", kOwner.uid, kOwner.gid, 0644);
    const std::string shared = Folder(c.folder, 0, 0, c.mode);
    const std::string planted = shared + "/mydata.txt";
    std::filesystem::create_symlink(notes, planted);
    ASSERT_EQ(lchown(planted.c_str(), c.linkOwner, c.linkOwner), 0);
    EXPECT_AS_USER(kOwner, [&] {
      ModelState victim = m;
      victim.fileName = planted;
      const Outcome saved = WriteRunFile(victim);
      if (c.followed) return Expect(bool(saved), "not saved: " + saved.reason);
      return Expect(!saved, "saved through the planted link") +
             Expect(saved.shortReason ==
                        "Not saved: Permission denied (a link that another user left in a shared folder is not followed)",
                    "reason: " + saved.shortReason);
    });
    EXPECT_EQ(HoldsTheRun(notes), c.followed) << c.folder;
    EXPECT_TRUE(std::filesystem::is_symlink(planted)) << c.folder;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1) << c.folder;
  }
}

}  // namespace
}  // namespace pricemaps
