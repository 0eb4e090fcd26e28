#pragma once
// The command line of pricemaps-batch: options applied in order to a model that starts from the
// program's start values, then one command that writes comma-separated values.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pricemaps::batch {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsageError = 2;
// kExitCheckFailed (3, batch/check_report.h): check found a figure outside its tolerance.
// kExitNoAnswer (4, batch/analysis_commands.h): the chain leaves the question without an answer.

// Runs the tool on its arguments (without the program name). Output goes to `out`, messages to
// `err`; returns the exit status. `interrupted` is asked now and then during long commands; when it
// returns true the command stops (a save then leaves no file behind) and the status is
// kExitFileError. `errIsTerminal` says whether `err` is a terminal, where long commands show their
// progress line (batch/progress_line.h) unless told otherwise. Memory that cannot be had ends the
// command with one message and kExitFileError, after what it holds is cleaned up.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::function<bool()>& interrupted = {}, bool errIsTerminal = false);

}  // namespace pricemaps::batch
