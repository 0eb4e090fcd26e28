#pragma once
// Runs pricemaps-batch's command handling on string streams; and reading its CSV output.

#include <functional>
#include <string>
#include <vector>

namespace pricemaps::testing {

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

BatchRun RunBatchOn(const std::vector<std::string>& args, const std::function<bool()>& interrupted = {});

// The lines of a text, without their LF.
std::vector<std::string> Lines(const std::string& text);

// The comma-separated fields of one line.
std::vector<std::string> Fields(const std::string& line);

}  // namespace pricemaps::testing
