#include "runfile/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace pricemaps {
namespace {

// The directory part of a path, with its slash ("" for a bare name).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that a write to `target` should replace: symbolic links are followed, so that saving
// through a link updates the file it points to instead of replacing the link, and a link that
// points nowhere yet creates the file it names, as a plain write through it would. A chain of
// links longer than the system's own limit is a loop.
std::string FileToReplace(const std::string& target, int& error) {
  std::string path = target;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink(path.c_str(), buffer.data(), PATH_MAX);
    if (length < 0) {
      error = errno;
      return path;
    }
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    path = !link.empty() && link.front() == '/' ? link : DirectoryOf(path) + link;
  }
  error = ELOOP;
  return path;
}

// The permissions the new file should have: those of the file it replaces, or for a new file
// what the user's file-creation mask allows (mkstemp alone would make it private to the owner).
mode_t PermissionsFor(const std::string& replaced) {
  struct stat info {};
  if (stat(replaced.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target)
    : target_(std::move(target)), replaced_(FileToReplace(target_, linkError_)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

Outcome ReplacingFile::Failure(int error) const { return Failure(std::strerror(error)); }

Outcome ReplacingFile::Failure(const std::string& why) const {
  return Outcome::Failure("Cannot write " + target_ + ": " + why, "Not saved: " + why);
}

Outcome ReplacingFile::Open() {
  if (linkError_ != 0) return Failure(linkError_);
  // Only a regular file is replaced. A device, a pipe or a socket of that name is not a run file:
  // renaming over it would put a plain file in its place (for a privileged user even /dev/null).
  struct stat info {};
  const bool exists = stat(replaced_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Failure(EISDIR);
    return Failure(std::string("not a regular file"));
  }
  // A rename needs only the folder's permission; the file's own is asked here, so that a file the
  // user may not write (write-protected, or someone else's) is refused as a plain write would
  // refuse it. Opening without truncating changes nothing in it.
  if (exists) {
    const int probe = open(replaced_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return Failure(errno);
    close(probe);
  }
  std::string pattern = replaced_ + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return Failure(errno);
  temp_.assign(name.data());
  if (fchmod(fd, PermissionsFor(replaced_)) != 0 || (file_ = fdopen(fd, "wb")) == nullptr) {
    const int error = errno;
    close(fd);
    std::remove(temp_.c_str());
    temp_.clear();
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
