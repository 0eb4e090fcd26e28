/*
 * Each reporter writes one message, begun with the tool's prefix, to the stream it is given and
 * returns the matching exit status, so a caller can report and return in one statement.
 */
#include "batch/tool_messages.h"

#include <ostream>

#include "batch/analysis_commands.h"
#include "batch/batch_command.h"

namespace pricemaps::batch {

int ReportUsageError(std::ostream& err, const std::string& message) {
  err << kProgram << message << "\nTry 'pricemaps-batch --help' for more information.\n";
  return kExitUsageError;
}

int ReportFileError(std::ostream& err, const std::string& message) {
  err << kProgram << message << '\n';
  return kExitFileError;
}

int ReportNoAnswer(std::ostream& err, const std::string& message) {
  err << kProgram << message << '\n';
  return kExitNoAnswer;
}

}  // namespace pricemaps::batch
