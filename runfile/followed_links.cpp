#include "runfile/followed_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace pricemaps {
namespace {

// The rule of the kernel's fs.protected_symlinks: in a folder that is sticky and that everyone
// may write, anyone can plant a link, so a link there is followed only when the user or the
// folder's owner made it. Otherwise another user could point it at the user's own files and let
// the user's save destroy them.
bool IsPlantedLink(const std::string& link, const struct stat& linkInfo) {
  const std::string folder = FolderOf(link);
  struct stat folderInfo {};
  if (stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) return false;
  const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
  return shared && linkInfo.st_uid != geteuid() && linkInfo.st_uid != folderInfo.st_uid;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

FollowedLinks FollowLinks(const std::string& name) {
  FollowedLinks result;
  std::string path = name;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      result.file = path;
      return result;
    }
    if (IsPlantedLink(path, info)) {
      result.file = path;
      result.error = EACCES;
      result.plantedLink = true;
      return result;
    }
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink(path.c_str(), buffer.data(), PATH_MAX);
    if (length < 0) {
      result.file = path;
      result.error = errno;
      return result;
    }
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    path = !link.empty() && link.front() == '/' ? link : FolderOf(path) + link;
  }
  result.file = path;
  result.error = ELOOP;
  return result;
}

}  // namespace pricemaps
