#pragma once
// The one reader of price series: a file, standard input (named "-") or an array of prices, read
// as it comes and handed in blocks of prices to a sink (analysis/price_sink.h), so that a question that needs only the
// transitions (analysis/transition_tally.h) or the moments (analysis/log_price_moments.h) of a
// series counts them in the same small memory whatever its length, and one that needs the prices
// keeps them (KeptPrices).
//
// A file holds one price a line, or is a CSV file with a header line and a column of prices (the
// output of the path command reads as it is). It is read in blocks and each price parsed with
// from_chars. Blank lines are skipped, and blanks around a field, a CR before the LF, a UTF-8 byte
// order mark at the start and double quotes around a field are ignored.
//
// The header line: the first line that is not blank is a header when one of its fields is a name,
// that is text that is neither number-like nor a missing value. Number-like is what a number, even
// a malformed one, begins like: after an optional sign, a digit or a decimal point ("12", ".5",
// "1e400", "0x5", "2024-01-02"), or one of nan, inf, infinity in any case. So a first value "nan"
// or "1e400" is a price that is refused, as it would be on any later line, and not a header.
//
// Missing values are empty cells and null, NA, NaN in any case. Without skipMissing the first one
// refuses the series, naming its line; with it each is skipped and counted, and a skipped value
// leaves a gap in the series: the sink is told, so that no transition is counted across it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "analysis/price_sink.h"

namespace pricemaps::analysis {

// The line of each price, from 1, kept as the few places where the lines do not simply follow one
// another (a header, blank lines, skipped values): small whatever the length of the series.
class SeriesLines {
 public:
  // The place of a price, in increasing order; asked for every price, so the common case (the
  // line after the last one's) stays inline: one subtraction and one comparison. The line of a
  // price is above its place (a place counts from 0, a line from 1), so the lines that follow
  // the last jump are those `line - place` apart by the same amount, and no line at all is 0 apart.
  void Add(std::uint64_t price, std::uint64_t line) {
    if (line - price != lastJumpApart_) AddJump(price, line);
  }
  std::uint64_t LineOf(std::uint64_t price) const;  // for a place added or after the last added

 private:
  struct Jump {
    std::uint64_t price, line;
  };
  void AddJump(std::uint64_t price, std::uint64_t line);
  std::vector<Jump> jumps_;
  std::uint64_t lastJumpApart_ = 0;  // the last jump's line less its place; 0 before the first
};

struct SeriesOptions {
  // The column of prices: a name of the header line (exact, else in any case when exactly one
  // name matches) or a number from 1. Without one: the only column, or the column named "price".
  std::optional<std::string> column;
  bool skipMissing = false;
};

struct SeriesRead {
  enum class Status {
    Read,         // every price went to the sink
    Malformed,    // the text is no series of prices (a usage error of the caller)
    Unreadable,   // the file cannot be read
    Stopped,      // the stop check asked to stop
    OutOfMemory,  // the sink could not hold the series
  };
  Status status = Status::Read;
  std::string error;  // the message, naming the file and the line where there is one
  std::uint64_t prices = 0;
  std::uint64_t skipped = 0;  // missing values skipped
  SeriesLines lines;
  bool ok() const { return status == Status::Read; }
};

// How many prices the reader gathers before it hands them to the sink at once: few enough that
// they stay in the fastest cache beside the sink's own tables.
inline constexpr std::size_t kPricesABlock = 2048;

// The longest line read; a longer one is no line of prices, and it is refused before it can fill
// the memory.
inline constexpr std::size_t kLongestSeriesLine = 65536;

// Asked now and then while reading; true stops the read.
using SeriesStopCheck = std::function<bool()>;

// Reads the file `name`, or standard input for "-". A named file must be a regular file (a
// directory, a pipe or a device is refused as unreadable: opening a named pipe that nobody writes
// into would wait for ever, as would reading a terminal).
SeriesRead ReadPriceSeriesFile(const std::string& name, const SeriesOptions& options, PriceSink& sink,
                               const SeriesStopCheck& stop = {});
// How messages name the series of that name: "standard input" for "-".
std::string SeriesName(const std::string& name);
// Whether ReadPriceSeriesFile can read `name` a second time from its start: a named file, or
// standard input when it is a regular file (not a pipe or a terminal).
bool SeriesCanBeReadAgain(const std::string& name);
// The same from a stream, named `name` in messages.
SeriesRead ReadPriceSeries(std::istream& in, const std::string& name, const SeriesOptions& options,
                           PriceSink& sink, const SeriesStopCheck& stop = {});

// An array of prices (NumPy's, a pandas column's): each must be a finite number, else the series
// is refused naming its index "the price at index 3 (nan) is not a finite number". With
// skipMissing a NaN, the missing value of arrays, is skipped and counted and leaves a gap, as a
// missing value of a file does; an infinity is still refused. The lines of the read are the rows
// of the array from 1 (the row of the price at place k is lines.LineOf(k) - 1).
SeriesRead ReadPriceArray(const double* prices, std::size_t count, PriceSink& sink, bool skipMissing = false);

// A sink that keeps the prices and the gaps between them.
class KeptPrices : public PriceSink {
 public:
  // Each price kept by Price in turn (PriceSink's PriceBlock), so that a series that does not fit
  // stops at the very price that did not.
  void Price(double price) override { prices.push_back(price); }
  void Gap() override { gapsBefore.push_back(prices.size()); }
  std::vector<double> prices;
  std::vector<std::size_t> gapsBefore;  // the places of the prices that follow a gap
};

}  // namespace pricemaps::analysis
