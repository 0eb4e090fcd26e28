#include "runfile/replacing_file.h"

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

// The file that a write to `target` should replace: a symbolic link is followed, so that saving
// through a link updates the file it points to instead of replacing the link.
std::string FileToReplace(const std::string& target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
  }
  return target;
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
    : target_(std::move(target)), replaced_(FileToReplace(target_)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

Outcome ReplacingFile::Failure(int error) const { return Failure(std::strerror(error)); }

Outcome ReplacingFile::Failure(const std::string& why) const {
  return Outcome::Failure("Cannot write " + target_ + ": " + why, "Not saved: " + why);
}

Outcome ReplacingFile::Open() {
  // Only a regular file is replaced. A device, a pipe or a socket of that name is not a run file:
  // renaming over it would put a plain file in its place (for a privileged user even /dev/null).
  struct stat info {};
  if (stat(replaced_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return Failure(EISDIR);
    return Failure(std::string("not a regular file"));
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
