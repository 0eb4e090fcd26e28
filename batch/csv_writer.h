#pragma once
// The writer behind every table of pricemaps-batch: rows of comma-separated values gathered in
// one buffer and handed to the output stream in large blocks, the numbers formatted by
// std::to_chars. A long path spends its time in its steps and in the bytes of its table, not in
// the stream machinery around each number.
//
// Numbers are written in their shortest form that reads back exactly ("0.04", "1e-07", "20"),
// and a zero always as "0": a negative zero reads back equal to 0, and "-0" in a table only
// puzzles its reader and the programs that compare tables as text.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pricemaps::batch {

// The text of one number in a table: shortest round-trip form, a zero as "0".
std::string CsvNumberText(double value);

// The longest text of one number: a double's shortest form takes at most 24 characters, a 64-bit
// whole number 20.
inline constexpr std::size_t kLongestCsvNumber = 32;

// Writes the text of a number at `at`, which has room for kLongestCsvNumber characters, and
// returns the end of the text.
inline char* PutCsvNumber(char* at, double value) {
  // 0.0 for both zeros, so the sign of a negative zero is never written.
  return std::to_chars(at, at + kLongestCsvNumber, value == 0 ? 0.0 : value).ptr;
}
inline char* PutCsvWhole(char* at, std::uint64_t value) {
  return std::to_chars(at, at + kLongestCsvNumber, value).ptr;
}

class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  // Hands on what is still buffered; call Finish() first to learn whether the output took it.
  ~CsvWriter();
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  void Text(std::string_view text) {
    if (text.size() > Room()) {
      Flush();
      if (text.size() > Room()) {
        WriteThrough(text);
        return;
      }
    }
    text.copy(buffer_.data() + used_, text.size());
    used_ += text.size();
  }

  void Char(char c) {
    if (Room() == 0) Flush();
    buffer_[used_++] = c;
  }

  void Number(double value) {
    MakeRoom();
    used_ = static_cast<std::size_t>(PutCsvNumber(buffer_.data() + used_, value) - buffer_.data());
  }

  void Whole(std::uint64_t value) {
    MakeRoom();
    used_ = static_cast<std::size_t>(PutCsvWhole(buffer_.data() + used_, value) - buffer_.data());
  }

  // Hands the buffer to the output stream; false once the output has failed.
  bool Flush();
  // Flush() and the stream's own flush: true when everything written so far reached the output.
  bool Finish();

 private:
  std::size_t Room() const { return buffer_.size() - used_; }
  void MakeRoom() {
    if (Room() < kLongestCsvNumber) Flush();
  }
  void WriteThrough(std::string_view text);

  std::ostream& out_;
  std::size_t used_ = 0;
  std::array<char, 1 << 16> buffer_;
};

}  // namespace pricemaps::batch
