#pragma once
// How a command of pricemaps-batch that cannot be done ends: one message on standard error,
// "pricemaps-batch: MESSAGE" (a usage error adds where to read the usage), and its exit status.

#include <iosfwd>
#include <string>
#include <string_view>

namespace pricemaps::batch {

// What every message of the tool on standard error begins with.
inline constexpr const char* kProgram = "pricemaps-batch: ";

// Why a command was abandoned when the memory it asked for was not to be had.
inline constexpr const char* kOutOfMemoryText =
    "out of memory: the command needs more memory than the system gives it";

// A usage error found while reading the arguments, thrown to where the command line is read and
// reported there with ReportUsageError.
struct UsageError {
  std::string message;
};

// Writes "pricemaps-batch: MESSAGE" and a line break. The message may quote what the user gave
// (a file name, a value, a line of a series), so its control bytes and malformed UTF-8 are shown
// as \xNN (model/printable_text.h): a message is always one line, and never an escape sequence
// for the terminal. Every message of the tool goes through here.
void SayOnStandardError(std::ostream& err, std::string_view message);

// Prints the message and the pointer to --help; returns kExitUsageError.
int ReportUsageError(std::ostream& err, const std::string& message);
// Prints the message; returns kExitFileError.
int ReportFileError(std::ostream& err, const std::string& message);
// Prints the message; returns kExitNoAnswer.
int ReportNoAnswer(std::ostream& err, const std::string& message);

}  // namespace pricemaps::batch
