/*
 * Moves finished table text from the writer's buffer to the stream, where a failed stream is only
 * noticed through the returned state.
 */
#include "batch/csv_writer.h"

#include <ostream>

namespace pricemaps::batch {

std::string CsvNumberText(double value) {
  // The size must stay at least kLongestCsvNumber, the room PutCsvNumber tells std::to_chars it
  // has.
  char buffer[32];
  return std::string(buffer, PutCsvNumber(buffer, value));
}

CsvWriter::~CsvWriter() { Flush(); }

bool CsvWriter::Flush() {
  if (used_ > 0 && out_) out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  // Emptied even when the stream has failed, so that Char and MakeRoom find room again and never
  // write past the buffer.
  used_ = 0;
  return static_cast<bool>(out_);
}

bool CsvWriter::Finish() {
  Flush();
  out_.flush();
  return static_cast<bool>(out_);
}

// Text calls this only after a Flush, so earlier text reaches the stream first and the order is
// kept.
void CsvWriter::WriteThrough(std::string_view text) {
  if (out_) out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace pricemaps::batch
