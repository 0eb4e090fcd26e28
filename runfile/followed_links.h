#pragma once
// The file that a write through a name reaches: symbolic links are followed here, in the program,
// so that a save through a link replaces the file it leads to and keeps the link. Following them
// by hand bypasses the kernel's own guard against links planted in shared folders, so the same
// guard is applied here: a link in a sticky, world-writable folder (such as /tmp) is followed only
// when it belongs to the user or to the folder's owner.

#include <string>

namespace pricemaps {

struct FollowedLinks {
  std::string file;  // the file at the end of the links (the name itself when it is no link)
  int error = 0;     // errno when the links cannot be followed (ELOOP, EACCES for a planted link)
  bool plantedLink = false;  // the links were refused because of a link in a shared folder
};

// Follows the links of `name` (a chain of at most 40, the system's own limit). A link that leads
// nowhere yet ends the chain at the name it gives, as a plain write through it would create.
FollowedLinks FollowLinks(const std::string& name);

// The folder part of a path, with its slash ("" for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace pricemaps
