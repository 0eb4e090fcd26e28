#pragma once
// Runs a shell command line as a user would type it, with its standard output and standard error
// caught in files of a fresh directory.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace pricemaps::testing {

struct ShellResult {
  int status = -1;  // the exit status, or -1 when the command did not end normally
  std::string out;
  std::string err;
};

inline ShellResult RunShell(const std::string& command) {
  TempDir dir;
  const std::string out = dir.File("out");
  const std::string err = dir.File("err");
  const std::string line = "{ " + command + "\n} >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(line.c_str());
  ShellResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadWholeFile(out);
  result.err = ReadWholeFile(err);
  return result;
}

// A path in single quotes for the shell.
inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace pricemaps::testing
