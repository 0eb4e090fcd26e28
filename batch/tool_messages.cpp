/*
 * Writes a failed command's message to the given stream and returns the exit status for its kind
 * of failure, which the caller must pass on.
 */
#include "batch/tool_messages.h"

#include <ostream>

#include "batch/analysis_commands.h"
#include "batch/batch_command.h"
#include "model/printable_text.h"

namespace pricemaps::batch {

void SayOnStandardError(std::ostream& err, std::string_view message) {
  err << kProgram << PrintableText(message) << '\n';
}

int ReportUsageError(std::ostream& err, const std::string& message) {
  SayOnStandardError(err, message);
  // Written apart from the message, in which a line break would be escaped.
  err << "Try 'pricemaps-batch --help' for more information.\n";
  return kExitUsageError;
}

int ReportFileError(std::ostream& err, const std::string& message) {
  SayOnStandardError(err, message);
  return kExitFileError;
}

int ReportNoAnswer(std::ostream& err, const std::string& message) {
  SayOnStandardError(err, message);
  return kExitNoAnswer;
}

}  // namespace pricemaps::batch
