#pragma once
// The command line of pricemaps-batch: options applied in order to a model that starts from the
// program's start values, then one command that writes comma-separated values.

#include <iosfwd>
#include <string>
#include <vector>

namespace pricemaps::batch {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsageError = 2;

// Runs the tool on its arguments (without the program name). Output goes to `out`, messages to
// `err`; returns the exit status.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pricemaps::batch
