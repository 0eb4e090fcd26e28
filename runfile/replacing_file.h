#pragma once
// A file that replaces its target only once it is complete, chosen the way careful editors
// choose it. The new content is first written whole to a temporary file. Then, when a file made
// anew would be the file it replaces (same owner, group and mode, and no second name sharing it),
// the temporary file is renamed over the target: the swap is atomic. Otherwise (another user's
// file the user may write, a group not the user's to give, a file with hard links, a folder the
// user may not write) the target is written in place, so that it stays the same file, and a copy
// of its earlier content is kept until the new content is wholly in it: a write that fails part
// way puts the earlier content back. A failed or abandoned save never destroys an earlier file.

#include <cstdio>
#include <string>
#include <string_view>

#include "model/outcome.h"

namespace pricemaps {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target);
  ~ReplacingFile();  // removes the temporary file unless it has been committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file: beside the file to replace (the target, or the file its symbolic
  // links lead to, created if they lead nowhere yet), or, when that folder may not be written but
  // the file may, in the temporary folder ($TMPDIR, else /tmp). A target that exists but is not a
  // regular file (a directory, a device, a pipe), that the user may not write, or that is reached
  // through a link another user left in a shared sticky folder, is refused and left alone. The
  // replaced file keeps its mode, owner and group.
  Outcome Open();
  // Appends text. After the first failure nothing more is written and false is returned; the
  // failure is reported by Commit.
  bool Write(std::string_view text);
  // Puts the complete new content in place of the target; on any failure the temporary files are
  // removed and the target holds its earlier content.
  Outcome Commit();
  // Gives up: the temporary file is removed, the target is left as it was.
  void Discard();

 private:
  // "Cannot write <target>: <why>", shown in short as "Not saved: <why>".
  Outcome Failure(int error) const;
  Outcome Failure(const std::string& why) const;
  Outcome CommitInPlace();

  std::string target_;    // the name as given, for messages
  int linkError_ = 0;     // why the links of the target could not be followed, if they could not
  bool plantedLink_ = false;
  std::string replaced_;  // the file actually replaced (the target, or what a link points to)
  std::string temp_;      // the new content while it is written
  bool inPlace_ = false;  // the target is written in place at Commit, not renamed over
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

}  // namespace pricemaps
