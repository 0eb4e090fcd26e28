#pragma once
// A file that replaces its target only once it is complete. It is written under a temporary name
// in the target's own directory and renamed over the target when every byte has been written,
// flushed to disk and closed, so a failed or abandoned write never destroys an earlier file.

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

  // Creates the temporary file beside the file to replace: the target, or the file its symbolic
  // links lead to (created if they lead nowhere yet). A target that exists but is not a regular
  // file (a directory, a device, a pipe), or that the user may not write, is refused and left
  // alone. The new file keeps the mode of the one it replaces.
  Outcome Open();
  // Appends text. After the first failure nothing more is written and false is returned; the
  // failure is reported by Commit.
  bool Write(std::string_view text);
  // Flushes, closes and renames the temporary file over the target; on any failure the
  // temporary file is removed and the target is left as it was.
  Outcome Commit();
  // Gives up: the temporary file is removed, the target is left as it was.
  void Discard();

 private:
  // "Cannot write <target>: <why>", shown in short as "Not saved: <why>".
  Outcome Failure(int error) const;
  Outcome Failure(const std::string& why) const;

  std::string target_;   // the name as given, for messages
  int linkError_ = 0;    // why the links of the target could not be followed, if they could not;
                         // set while replaced_ is found, so declared before it
  std::string replaced_; // the file actually replaced (the target, or what a link points to)
  std::string temp_;
  std::FILE* file_ = nullptr;
  int error_ = 0;
};

}  // namespace pricemaps
