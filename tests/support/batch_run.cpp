/*
 * Runs the batch command in memory, its status and the text of both output streams caught in one
 * result, and cuts such text into lines and a line into fields.
 */
#include "support/batch_run.h"

#include <sstream>

#include "batch/batch_command.h"

namespace pricemaps::testing {

BatchRun RunBatchOn(const std::vector<std::string>& args, const std::function<bool()>& interrupted) {
  std::ostringstream out;
  std::ostringstream err;
  BatchRun run;
  run.status = batch::RunBatch(args, out, err, interrupted);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    // After the last comma, substr takes the rest, so "a,,b" gives "a", "" and "b", and an empty
    // line one empty field.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace pricemaps::testing
