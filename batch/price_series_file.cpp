/*
 * Reads a series of prices from text, line by line, and stops at the first error.
 * ReadPriceSeriesFile checks and opens the file, then leaves the rest to ReadPriceSeries, which
 * works on any stream. There the first line that is not blank settles the number of fields and
 * which of them is the price, and each later line is held to that. A price and its line are stored
 * together, so both vectors keep the same length.
 */
#include "batch/price_series_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <string_view>
#include <sys/stat.h>

#include "batch/batch_command.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

// End means that nothing was left to read; TooLong leaves the rest of the line unread, so the
// caller must give up on the stream.
enum class LineRead { Line, End, TooLong };

// One line into `line`, without its LF; stops reading at kLongestSeriesLine + 1 characters. A
// read failure ends the lines too, and leaves the stream bad.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  for (char c = 0;;) {
    // A last line without an LF still counts as a line; the next call then finds nothing and gives
    // End.
    if (!in.get(c)) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // A line of exactly kLongestSeriesLine characters still passes; one character more is refused.
    if (line.size() == kLongestSeriesLine) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Gives one field more than there are commas, empty ones included: "1,,2" gives "1", "" and "2".
// The views point into the caller's line and are valid only until it changes.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(Trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// A header's name, without the double quotes a spreadsheet may put around it.
std::string_view Unquoted(std::string_view name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
  return name;
}

PriceSeriesRead Failed(int status, std::string message) { return {std::nullopt, status, std::move(message)}; }

}  // namespace

PriceSeriesRead ReadPriceSeries(std::istream& in, const std::string& fileName,
                                const std::optional<std::string>& column, const StopCheck& stop) {
  PriceSeries series;
  const std::string at = fileName + ": line ";
  std::string line;
  std::uint64_t number = 0;
  bool headerSeen = false;  // the first line that is not blank has been read
  std::size_t fieldCount = 1;
  std::size_t priceField = 0;
  for (;;) {
    const LineRead read = ReadLine(in, line);
    if (read == LineRead::End) break;
    ++number;
    if (read == LineRead::TooLong) {
      return Failed(kExitUsageError, at + std::to_string(number) + " is longer than " +
                                         std::to_string(kLongestSeriesLine) + " characters: no line of prices");
    }
    // The stop check is asked once every 65536 lines, to keep its cost off the others; an empty
    // one is not called.
    if ((number & 0xFFFF) == 0 && stop && stop()) return Failed(kExitFileError, fileName + ": interrupted");
    // A spreadsheet may start its CSV file with the UTF-8 byte order mark.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Skipped after counting, so that messages still give the line as it stands in the file, and
    // before the header test, so that a blank line is not taken for a header.
    if (Trimmed(line).empty()) continue;
    const std::vector<std::string_view> fields = FieldsOf(line);
    if (!headerSeen) {
      headerSeen = true;
      bool header = false;
      // One field that is not a number is enough: "step,price" and "1,price" are both headers.
      for (std::string_view field : fields) header = header || !ParseDecimalNumber(field);
      if (header) {
        fieldCount = fields.size();
        bool found = false;
        for (std::size_t k = 0; k < fields.size() && !found; ++k) {
          const std::string_view name = Unquoted(fields[k]);
          // The first match wins when a name occurs twice. For "step,price" without a column asked
          // for, priceField becomes 1, and the row "7,0.5" later gives 0.5.
          if (column ? name == *column : (fields.size() == 1 || name == "price")) {
            priceField = k;
            found = true;
          }
        }
        if (!found) {
          return Failed(kExitUsageError,
                        column ? fileName + ": the header line has no column '" + *column + "'"
                               : fileName + ": the header line has " + std::to_string(fields.size()) +
                                     " columns and none is named 'price': name the column of prices with --column NAME");
        }
        continue;
      }
      // Without a header this first line goes on below as a price itself, with the starting values
      // of one field and index 0.
      if (column) {
        return Failed(kExitUsageError, fileName + ": --column " + *column +
                                           ": the file has no header line (its first line holds numbers)");
      }
    }
    // Must come before the access below: priceField is below fieldCount, so equal counts keep the
    // index in range.
    if (fields.size() != fieldCount) {
      return Failed(kExitUsageError, at + std::to_string(number) + " has " + std::to_string(fields.size()) +
                                         (fields.size() == 1 ? " field" : " fields") + ", not " +
                                         std::to_string(fieldCount));
    }
    const std::string_view field = fields[priceField];
    const std::optional<double> price = ParseDecimalNumber(field);
    if (!price) {
      return Failed(kExitUsageError,
                    at + std::to_string(number) + ": '" + std::string(field) + "' is not a finite decimal number");
    }
    series.prices.push_back(*price);
    series.lines.push_back(number);
  }
  // The loop ends alike at the end of the input and on a read failure, and only bad() tells them
  // apart. It is asked before the empty test, so that a failure at the very start is not reported
  // as a series without prices.
  if (in.bad()) return Failed(kExitFileError, fileName + ": cannot be read");
  if (series.prices.empty()) return Failed(kExitUsageError, fileName + ": the series holds no price");
  return {std::move(series), kExitOk, {}};
}

PriceSeriesRead ReadPriceSeriesFile(const std::string& fileName, const std::optional<std::string>& column,
                                    const StopCheck& stop) {
  // Only a regular file: a directory reads as an error only later, and opening a named pipe that
  // nobody writes into would wait for ever, as would reading a terminal.
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (stat(fileName.c_str(), &info) != 0) {
    return Failed(kExitFileError, fileName + ": cannot be read: " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return Failed(kExitFileError, fileName + ": cannot be read: not a regular file");
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return Failed(kExitFileError, fileName + ": cannot be read: " + std::strerror(errno));
  return ReadPriceSeries(in, fileName, column, stop);
}

}  // namespace pricemaps::batch
