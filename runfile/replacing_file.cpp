#include "runfile/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "runfile/followed_links.h"

namespace pricemaps {
namespace {

// The last part of a path.
std::string BaseOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// The folder for temporary files when the target's own folder may not be written.
std::string TemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

// The temporary folder as a message names it: where it comes from, so that the user knows what
// to set ("TMPDIR=/scratch/tmp", or "/tmp" when TMPDIR names none).
std::string TemporaryFolderName() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return std::string("TMPDIR=") + tmpdir;
  return "/tmp";
}

// Creates a new file, private to the user, in `folder` ("" for the current one) under the name
// `base` followed by `tag` and six random characters. The name is cut to the longest the folder
// allows, so that a target whose own name is as long as names may be still gets its temporary
// file. Returns the open descriptor (or -1 with errno set) and the name in `name`.
int CreateTemporary(const std::string& folder, const std::string& base, const char* tag, std::string& name) {
  const std::string suffix = std::string(tag) + "XXXXXX";
  long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = 255;
  const std::size_t room = static_cast<std::size_t>(longest) > suffix.size()
                               ? static_cast<std::size_t>(longest) - suffix.size()
                               : 0;
  std::string pattern = folder + base.substr(0, room) + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd >= 0) name.assign(buffer.data());
  return fd;
}

// The permissions of a new file: what the user's file-creation mask allows (mkstemp alone would
// make it private to the owner).
mode_t PermissionsOfANewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int OpenExisting(const std::string& name, int flags) {
  int fd = -1;
  do {
    fd = open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Copies the whole content of `from` over the start of `to`, then cuts `to` to that length and
// flushes it to disk. Returns 0 or the errno of the failing step.
int CopyOver(int from, int to) {
  std::vector<char> buffer(1 << 16);
  off_t offset = 0;
  for (;;) {
    const ssize_t got = pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
    offset += got;
  }
  if (ftruncate(to, offset) != 0) return errno;
  if (fsync(to) != 0) return errno;
  return 0;
}

// Whether a new file can stand for the existing one, tried on the open temporary file: it is
// given the existing file's owner, group and mode, and the result is looked at.
bool NewFileMatches(int fd, const struct stat& existing) {
  struct stat made {};
  if (fstat(fd, &made) != 0) return false;
  // Only root may give a file away, and a user only a group of their own: when the change is
  // refused the check below sees it.
  if (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) {
    (void)!fchown(fd, existing.st_uid, existing.st_gid);
  }
  // After the owner: a change of owner clears the set-user and set-group bits.
  if (fchmod(fd, existing.st_mode & 07777) != 0) return false;
  if (fstat(fd, &made) != 0) return false;
  return made.st_uid == existing.st_uid && made.st_gid == existing.st_gid &&
         (made.st_mode & 07777) == (existing.st_mode & 07777);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  FollowedLinks followed = FollowLinks(target_);
  replaced_ = std::move(followed.file);
  linkError_ = followed.error;
  plantedLink_ = followed.plantedLink;
}

ReplacingFile::~ReplacingFile() { Discard(); }

Outcome ReplacingFile::Failure(int error) const { return Failure(std::strerror(error)); }

Outcome ReplacingFile::Failure(const std::string& why) const {
  return Outcome::Failure("Cannot write " + target_ + ": " + why, "Not saved: " + why);
}

Outcome ReplacingFile::Open() {
  if (plantedLink_) {
    return Failure(std::string(std::strerror(EACCES)) +
                   " (a link that another user left in a shared folder is not followed)");
  }
  if (linkError_ != 0) return Failure(linkError_);
  // Only a regular file is replaced. A device, a pipe or a socket of that name is not a run file:
  // renaming over it would put a plain file in its place (for a privileged user even /dev/null).
  struct stat existing {};
  const bool exists = stat(replaced_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return Failure(EISDIR);
    return Failure(std::string("not a regular file"));
  }
  // A rename needs only the folder's permission; the file's own is asked here, so that a file the
  // user may not write (write-protected, or someone else's) is refused as a plain write would
  // refuse it. Opening without truncating changes nothing in it.
  if (exists) {
    const int probe = OpenExisting(replaced_, O_WRONLY);
    if (probe < 0) return Failure(errno);
    close(probe);
  }

  const std::string base = BaseOf(replaced_);
  int fd = CreateTemporary(FolderOf(replaced_), base, ".tmp-", temp_);
  if (fd < 0) {
    const int folderError = errno;
    // A file the user may write in a folder the user may not: it can only be written in place,
    // and its new content waits in the temporary folder meanwhile.
    if (exists) fd = CreateTemporary(TemporaryFolder(), base, ".tmp-", temp_);
    if (fd < 0) {
      const int tempError = errno;
      temp_.clear();
      if (!exists) return Failure(folderError);
      // Both places failed; the second is the one the user can mend.
      return Failure(std::string(std::strerror(folderError)) + " in its folder, and the temporary folder " +
                     TemporaryFolderName() + " cannot hold its new content: " + std::strerror(tempError));
    }
    inPlace_ = true;
  } else if (exists) {
    inPlace_ = existing.st_nlink != 1 || !NewFileMatches(fd, existing);
  }

  int error = 0;
  if (inPlace_) {
    // The earlier content is copied aside before the file is written; a file the user may write
    // but not read cannot be kept, so it is not written.
    const int probe = OpenExisting(replaced_, O_RDONLY);
    if (probe < 0) {
      error = errno;
    } else {
      close(probe);
      if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) error = errno;
    }
  } else if (!exists && fchmod(fd, PermissionsOfANewFile()) != 0) {
    error = errno;
  }
  if (error == 0 && (file_ = fdopen(fd, "wb")) == nullptr) error = errno;
  if (error != 0) {
    close(fd);
    std::remove(temp_.c_str());
    temp_.clear();
    inPlace_ = false;
    return Failure(error);
  }
  return Outcome::Success();
}

bool ReplacingFile::Write(std::string_view text) {
  if (file_ == nullptr || error_ != 0) return false;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

Outcome ReplacingFile::Commit() {
  if (file_ == nullptr) return Failure(EBADF);
  if (inPlace_) return CommitInPlace();
  // Every step is checked: the data reach the disk before the name does, so a crash or a full
  // disk can leave a stray temporary file at worst, never a truncated target.
  int error = error_;
  if (error == 0 && std::fflush(file_) != 0) error = errno;
  if (error == 0 && fsync(fileno(file_)) != 0) error = errno;
  if (std::fclose(file_) != 0 && error == 0) error = errno;
  file_ = nullptr;
  if (error == 0 && std::rename(temp_.c_str(), replaced_.c_str()) != 0) error = errno;
  if (error != 0) {
    std::remove(temp_.c_str());
    temp_.clear();
    return Failure(error);
  }
  temp_.clear();
  return Outcome::Success();
}

Outcome ReplacingFile::CommitInPlace() {
  int error = error_;
  if (error == 0 && std::fflush(file_) != 0) error = errno;
  if (error != 0) {
    Discard();
    return Failure(error);
  }
  // The new content is complete. The earlier one is copied aside, to the disk, before the first
  // byte of the target changes.
  const int staged = fileno(file_);
  const int earlier = OpenExisting(replaced_, O_RDONLY);
  const int target = earlier < 0 ? -1 : OpenExisting(replaced_, O_WRONLY);
  std::string copyName;
  int copy = -1;
  struct stat info {};
  if (earlier < 0 || target < 0) {
    error = errno;
  } else if (fstat(target, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else if ((copy = CreateTemporary(FolderOf(temp_), BaseOf(replaced_), ".old-", copyName)) < 0) {
    error = errno;
  } else {
    error = CopyOver(earlier, copy);
  }
  bool copyKept = false;
  if (error == 0) {
    error = CopyOver(staged, target);
    // A write that failed part way (a full disk, a file-size limit) leaves the target mixed;
    // the earlier content goes back, and should even that fail, its copy stays for the user.
    if (error != 0 && CopyOver(copy, target) != 0) copyKept = true;
  }
  for (int fd : {earlier, target, copy}) {
    if (fd >= 0) close(fd);
  }
  if (copy >= 0 && !copyKept) std::remove(copyName.c_str());
  Discard();
  if (error == 0) return Outcome::Success();
  if (copyKept) {
    return Failure(std::string(std::strerror(error)) + "; the earlier content is kept in " + copyName);
  }
  return Failure(error);
}

void ReplacingFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::remove(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace pricemaps
