#pragma once
// A price series read from a file: one price a line, or a CSV file with a header line and a
// column of prices (the output of the path command reads as it is).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "maps/visit_count.h"

namespace pricemaps::batch {

// The longest line read; a longer one is no line of prices, and it is refused before it can fill
// the memory.
inline constexpr std::size_t kLongestSeriesLine = 65536;

struct PriceSeries {
  std::vector<double> prices;
  std::vector<std::uint64_t> lines;  // the line of each price, from 1, for messages
};

struct PriceSeriesRead {
  std::optional<PriceSeries> series;  // none on an error
  int status = 0;                     // kExitFileError or kExitUsageError on an error
  std::string error;                  // the message, naming the file and the line
};

// Reads `in` (named `fileName` in messages). Blank lines are skipped, and blanks around a field,
// a CR before the LF and a UTF-8 byte order mark at the start are ignored. The first line that is not blank is a header line when one
// of its fields is not a number: the prices are then in the column named `column`, or without
// one in the only column or the column "price". Without a header line every line holds one price
// and `column` is refused. A field that is not wholly a finite decimal number, a line with another
// number of fields than the header, a line longer than kLongestSeriesLine and a series without a
// price are usage errors; a read failure is a file error. Stopped, it gives a file error.
PriceSeriesRead ReadPriceSeries(std::istream& in, const std::string& fileName,
                                const std::optional<std::string>& column, const StopCheck& stop);
// The same from the file of that name; a file that cannot be opened, or that is no regular file
// (a directory, a pipe, a device), is a file error.
PriceSeriesRead ReadPriceSeriesFile(const std::string& fileName, const std::optional<std::string>& column,
                                    const StopCheck& stop);

}  // namespace pricemaps::batch
