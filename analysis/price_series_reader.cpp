#include "analysis/price_series_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <system_error>

#include "model/decimal_text.h"
#include "model/printable_text.h"

namespace pricemaps::analysis {

void SeriesLines::AddJump(std::uint64_t price, std::uint64_t line) {
  jumps_.push_back({price, line});
  lastJumpApart_ = line - price;
}


std::uint64_t SeriesLines::LineOf(std::uint64_t price) const {
  const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), price,
                                      [](std::uint64_t p, const Jump& jump) { return p < jump.price; });
  if (after == jumps_.begin()) return 0;
  const Jump& jump = *(after - 1);
  return jump.line + (price - jump.price);
}

namespace {

// The blocks in which a file is read: large enough that a read costs little against the parsing
// of what it brings.
constexpr std::size_t kBlock = std::size_t{1} << 20;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

// A field without the double quotes a spreadsheet may put around it, and the blanks inside them.
std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') return Trimmed(field.substr(1, field.size() - 2));
  return field;
}

// The fields of a line, trimmed and unquoted; a comma within double quotes separates none.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  if (line.find('"') == std::string_view::npos) {
    for (;;) {
      const std::size_t comma = line.find(',');
      fields.push_back(Trimmed(line.substr(0, comma)));
      if (comma == std::string_view::npos) return;
      line.remove_prefix(comma + 1);
    }
  }
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t k = 0; k <= line.size(); ++k) {
    if (k == line.size() || (line[k] == ',' && !quoted)) {
      fields.push_back(Unquoted(Trimmed(line.substr(start, k - start))));
      start = k + 1;
    } else if (line[k] == '"') {
      quoted = !quoted;
    }
  }
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

bool IsMissing(std::string_view field) {
  return field.empty() || SameInAnyCase(field, "null") || SameInAnyCase(field, "na") || SameInAnyCase(field, "nan");
}

// What a number begins like, well-formed or not: a field like this is a price to read (and
// perhaps refuse), never the name of a column.
bool IsNumberLike(std::string_view field) {
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
  if (field.empty()) return false;
  if (field.front() == '.' || (field.front() >= '0' && field.front() <= '9')) return true;
  return SameInAnyCase(field, "nan") || SameInAnyCase(field, "inf") || SameInAnyCase(field, "infinity");
}

bool IsName(std::string_view field) { return !IsMissing(field) && !IsNumberLike(field); }

// A field as a message quotes it: its control bytes as \xNN (model/printable_text.h), a long one
// cut short.
std::string Shown(std::string_view field) {
  constexpr std::size_t kLongestShown = 60;
  if (field.size() <= kLongestShown) return PrintableText(field);
  return PrintableText(field.substr(0, kLongestShown)) + "...";
}

// Why a series was refused when the memory ran out, after `prices` prices were taken.
std::string SeriesTooLargeText(std::uint64_t prices) {
  return "the series does not fit in the memory (after " + std::to_string(prices) + " prices)";
}

// The first comma or line feed from `at` on, or `end` when there is none. The fields before the
// price (a step, a date) are short: eight bytes are looked at at once, each compared with both in
// a few operations on the word (a byte equal to the one looked for leaves its high bit in
// (x - 1) & ~x; a borrow can set bits only above the first such byte, so the lowest bit set is
// the first match).
const char* CommaOrLineFeed(const char* at, const char* const end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    while (end - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      const std::uint64_t commas = word ^ (kOnes * ',');
      const std::uint64_t lineFeeds = word ^ (kOnes * '\n');
      const std::uint64_t found = (((commas - kOnes) & ~commas) | ((lineFeeds - kOnes) & ~lineFeeds)) & kHighBits;
      if (found != 0) return at + std::countr_zero(found) / 8;
      at += 8;
    }
  }
  while (at != end && *at != ',' && *at != '\n') ++at;
  return at;
}

// A 1-based column number: digits only, at least 1.
std::optional<std::size_t> ColumnNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number == 0) return std::nullopt;
  return number;
}

// How many lines are read between two questions to the stop check.
constexpr std::uint64_t kLinesAStopCheck = 65536;

// The lines of a series, one by one, into the sink.
class LineReader {
 public:
  LineReader(std::string name, const SeriesOptions& options, PriceSink& sink, SeriesRead& read)
      : name_(std::move(name)), options_(options), sink_(sink), read_(read) {}

  // The plain lines (see PlainPrice) from `at` on, taken one after the other while they are plain
  // and end before `end`: the caller passes the next double quote as the end, so that no line
  // taken holds one. Stops at the start of the first line that is not taken so, or just after a
  // line whose number is a multiple of kLinesAStopCheck, when the caller is to ask the stop
  // check. The state of the walk stays in locals, which the parsing of each price leaves alone.
  // Null when the sink could not hold a block it completed (the read is then refused).
  const char* PlainLines(const char* at, const char* const end) {
    if (!headerSeen_) return at;
    const std::size_t priceField = priceField_;
    const std::size_t fieldCount = fieldCount_;
    const std::uint64_t firstLine = number_ + 1;
    const std::uint64_t firstPlace = read_.prices + gathered_;
    std::uint64_t number = number_;
    std::size_t gathered = gathered_;
    double* const block = block_.data();
    bool refused = false;
    for (;;) {
      double price = 0;
      const char* const newline = PlainPrice(at, end, priceField, fieldCount, price);
      if (newline == nullptr) break;
      at = newline + 1;
      ++number;
      block[gathered] = price;
      if (++gathered == kPricesABlock) {
        gathered_ = gathered;
        gathered = 0;
        if (!Flush()) {
          refused = true;
          break;
        }
      }
      if (number % kLinesAStopCheck == 0) break;
    }
    // The lines of the prices taken follow one another, as their places do: only the first can
    // begin a jump.
    if (number != firstLine - 1) read_.lines.Add(firstPlace, firstLine);
    number_ = number;
    gathered_ = gathered;
    return refused ? nullptr : at;
  }

  // The next line, whatever it holds. False when the line refuses the series (read_ then says why).
  bool Line(std::string_view line) {
    ++number_;
    if (number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    line = Trimmed(line);
    if (line.empty()) return true;
    if (!headerSeen_) {
      headerSeen_ = true;
      SplitFields(line, fields_);
      if (std::any_of(fields_.begin(), fields_.end(), IsName)) return Header();
      if (!NoHeader()) return false;
    }
    std::size_t fieldCount = 0;
    const std::string_view field = PriceField(line, fieldCount);
    if (fieldCount != fieldCount_) {
      return Fail(SeriesRead::Status::Malformed, At() + " has " + std::to_string(fieldCount) +
                                                     (fieldCount == 1 ? " field" : " fields") + ", not " +
                                                     std::to_string(fieldCount_));
    }
    double price = 0;
    if (ReadDecimalNumber(field, price) == DecimalReading::Number) return Take(price);
    if (IsMissing(field) && options_.skipMissing) {
      if (!Flush()) return false;
      ++read_.skipped;
      sink_.Gap();
      return true;
    }
    return Fail(SeriesRead::Status::Malformed,
                At() + ": '" + Shown(field) + "' is not a finite decimal number" +
                    (IsMissing(field) ? " (a missing value: --skip-missing skips such values)" : ""));
  }

  std::uint64_t Number() const { return number_; }

  // Ends the read with a refusal, once the sink has every price read before it, as it would have
  // had them one by one (unless it cannot hold them: then that is the refusal).
  bool Fail(SeriesRead::Status status, std::string message) {
    if (!Flush()) return false;
    Refuse(status, std::move(message));
    return false;
  }

  // The prices gathered, to the sink. False when it could not hold them all: the read is then
  // refused, after the prices it took.
  bool Flush() {
    if (gathered_ == 0) return true;
    const std::size_t count = gathered_;
    gathered_ = 0;
    const std::size_t taken = sink_.PriceBlock(std::span<const double>(block_.data(), count));
    read_.prices += taken;
    if (taken == count) return true;
    Refuse(SeriesRead::Status::OutOfMemory, OutOfMemoryText(name_, read_.prices));
    return false;
  }

  // The refusal without handing the sink what is gathered, when the memory ran out in the reader.
  void Refuse(SeriesRead::Status status, std::string message) {
    read_.status = status;
    read_.error = std::move(message);
  }

  static std::string OutOfMemoryText(const std::string& name, std::uint64_t prices) {
    return name + ": " + SeriesTooLargeText(prices);
  }

 private:
  // A price gathered for the sink; false when it completed a block that the sink could not hold.
  bool Take(double price) {
    read_.lines.Add(read_.prices + gathered_, number_);
    block_[gathered_] = price;
    return ++gathered_ < block_.size() || Flush();
  }

  // Nearly every line of a long series is plain: no quotes, the price a decimal number without a
  // "+", the right number of fields. Such a line is walked once from its start, its price read by
  // from_chars where it stands, which reads exactly what the general way below reads from the
  // field cut out and trimmed: from_chars takes the longest number the text begins with, which
  // stops at the line feed, and the line is taken only when nothing but blanks lies between that
  // number and the next comma or the line feed. Its end is found on the way, so that a plain line
  // is read in one walk. Gives the line feed, or null for every other line (blank, missing,
  // malformed, a field too many or too few, longer than a line of prices or not whole before
  // `end`), which goes the general way that reads or refuses it.
  static const char* PlainPrice(const char* const start, const char* const end, std::size_t priceField,
                                std::size_t fieldCount, double& price) {
    const char* at = start;
    for (std::size_t field = 0; field < priceField; ++field) {
      at = CommaOrLineFeed(at, end);
      if (at == end || *at == '\n') return nullptr;
      ++at;
    }
    while (at != end && Blank(*at)) ++at;
    // from_chars takes no "+" and no hexadecimal here, and its only numbers that are not finite
    // are the spellings of infinity and nan: a finite value is a decimal number.
    const auto [after, error] = std::from_chars(at, end, price, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(price)) return nullptr;
    at = after;
    while (at != end && Blank(*at)) ++at;
    if (at == end) return nullptr;
    std::size_t fields = priceField + 1;
    if (*at == ',') {
      const auto* const newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (newline == nullptr) return nullptr;
      fields += static_cast<std::size_t>(std::count(at, newline, ','));
      at = newline;
    } else if (*at != '\n') {
      return nullptr;
    }
    if (fields != fieldCount || static_cast<std::size_t>(at - start) > kLongestSeriesLine) return nullptr;
    return at;
  }

  // The field of prices of a line, and in `count` how many fields it has. A line without quotes
  // (nearly every one) is walked comma by comma, the others are split as the header is.
  std::string_view PriceField(std::string_view line, std::size_t& count) {
    if (line.find('"') != std::string_view::npos) {
      SplitFields(line, fields_);
      count = fields_.size();
      return count > priceField_ ? fields_[priceField_] : std::string_view();
    }
    std::string_view field;
    for (count = 0;; ++count) {
      const std::size_t comma = line.find(',');
      if (count == priceField_) field = line.substr(0, comma);
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    ++count;
    return Trimmed(field);
  }

  std::string At() const { return name_ + ": line " + std::to_string(number_); }

  bool Header() {
    fieldCount_ = fields_.size();
    const std::string wanted = options_.column.value_or("price");
    // The exact name, else the one name that matches in any case.
    std::optional<std::size_t> found;
    std::size_t inAnyCase = 0;
    std::string matches;
    for (std::size_t k = 0; k < fields_.size() && !found; ++k) {
      if (fields_[k] == wanted) found = k;
    }
    for (std::size_t k = 0; k < fields_.size() && !found; ++k) {
      if (SameInAnyCase(fields_[k], wanted)) {
        matches += (inAnyCase++ == 0 ? "" : ", ") + std::string(fields_[k]);
        priceField_ = k;
      }
    }
    if (!found && inAnyCase == 1) found = priceField_;
    if (!found && inAnyCase > 1) {
      return Fail(SeriesRead::Status::Malformed, name_ + ": --column " + wanted + ": " + std::to_string(inAnyCase) +
                                                     " columns match in some case (" + matches +
                                                     "): give the exact name or the column's number");
    }
    if (!found && !options_.column && fields_.size() == 1) found = 0;
    if (!found && options_.column) {
      if (const auto column = ColumnNumber(*options_.column)) {
        if (*column > fields_.size()) {
          return Fail(SeriesRead::Status::Malformed, name_ + ": --column " + *options_.column + ": the header line has " +
                                                         std::to_string(fields_.size()) + " columns");
        }
        found = *column - 1;
      }
    }
    if (!found) {
      return Fail(SeriesRead::Status::Malformed,
                  options_.column ? name_ + ": the header line has no column '" + *options_.column + "'"
                                  : name_ + ": the header line has " + std::to_string(fields_.size()) +
                                        " columns and none is named 'price': name the column of prices with --column "
                                        "NAME or NUMBER");
    }
    priceField_ = *found;
    return true;
  }

  bool NoHeader() {
    fieldCount_ = fields_.size();
    if (options_.column) {
      const auto column = ColumnNumber(*options_.column);
      if (!column) {
        return Fail(SeriesRead::Status::Malformed, name_ + ": --column " + *options_.column +
                                                       ": the file has no header line (its first line holds numbers)");
      }
      if (*column > fields_.size()) {
        return Fail(SeriesRead::Status::Malformed, name_ + ": --column " + *options_.column + ": " + At() + " has " +
                                                       std::to_string(fields_.size()) +
                                                       (fields_.size() == 1 ? " field" : " fields"));
      }
      priceField_ = *column - 1;
      return true;
    }
    if (fields_.size() > 1) {
      return Fail(SeriesRead::Status::Malformed, At() + " has " + std::to_string(fields_.size()) +
                                                     " fields and the file no header line: choose the column of "
                                                     "prices with --column NUMBER");
    }
    priceField_ = 0;
    return true;
  }

  std::string name_;
  const SeriesOptions& options_;
  PriceSink& sink_;
  SeriesRead& read_;
  std::uint64_t number_ = 0;
  bool headerSeen_ = false;
  std::size_t fieldCount_ = 1;
  std::size_t priceField_ = 0;
  std::vector<std::string_view> fields_;
  std::array<double, kPricesABlock> block_;  // the prices gathered for the sink, gathered_ of them
  std::size_t gathered_ = 0;
};

// Fills `into` with up to `room` bytes: the count, 0 at the end; -1 when the source fails, with
// errno set.
using Fill = std::function<long(char* into, std::size_t room)>;

SeriesRead ReadLines(const Fill& fill, const std::string& name, const SeriesOptions& options, PriceSink& sink,
                     const SeriesStopCheck& stop) {
  SeriesRead read;
  LineReader lines(name, options, sink, read);
  const auto tooLong = [&] {
    lines.Fail(SeriesRead::Status::Malformed, name + ": line " + std::to_string(lines.Number() + 1) +
                                                  " is longer than " + std::to_string(kLongestSeriesLine) +
                                                  " characters: no line of prices");
    return read;
  };
  try {
    // Left as it is allocated, not set to zero: every byte is read into before it is looked at.
    const std::size_t bufferSize = kBlock + kLongestSeriesLine + 1;
    const auto bufferStart = std::make_unique_for_overwrite<char[]>(bufferSize);
    const std::span<char> buffer(bufferStart.get(), bufferSize);
    std::size_t filled = 0;  // the bytes in the buffer, from its start
    bool atEnd = false;
    for (;;) {
      // Every whole line in the buffer. A line is known to hold no double quote when the next
      // quote lies beyond it, looked for once a block and again only past a quote.
      const char* at = buffer.data();
      const char* const filledEnd = buffer.data() + filled;
      const auto nextQuote = [&] {
        const auto* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(filledEnd - at)));
        return quote ? quote : filledEnd;
      };
      const char* quote = nextQuote();
      const auto stopped = [&] {
        if (lines.Number() % kLinesAStopCheck != 0 || !stop || !stop()) return false;
        lines.Fail(SeriesRead::Status::Stopped, name + ": interrupted");
        return true;
      };
      for (;;) {
        if (quote < at) quote = nextQuote();
        const char* const plainEnd = lines.PlainLines(at, quote);
        if (plainEnd == nullptr) return read;
        if (plainEnd != at) {
          at = plainEnd;
          if (stopped()) return read;
          continue;
        }
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(filledEnd - at)));
        if (newline == nullptr) break;
        const std::size_t length = static_cast<std::size_t>(newline - at);
        if (length > kLongestSeriesLine) return tooLong();
        if (!lines.Line(std::string_view(at, length))) return read;
        at = newline + 1;
        if (stopped()) return read;
      }
      // What is left is the start of a line that the next block goes on with, or at the end of
      // the file a last line without its line feed.
      const std::size_t left = static_cast<std::size_t>(filledEnd - at);
      if (left > kLongestSeriesLine) return tooLong();
      if (atEnd) {
        if (left > 0 && !lines.Line(std::string_view(at, left))) return read;
        lines.Flush();
        break;
      }
      std::memmove(buffer.data(), at, left);
      filled = left;
      long got = 0;
      while ((got = fill(buffer.data() + filled, buffer.size() - filled)) < 0) {
        if (errno == EINTR && !(stop && stop())) continue;
        if (errno == EINTR) {
          lines.Fail(SeriesRead::Status::Stopped, name + ": interrupted");
        } else {
          lines.Fail(SeriesRead::Status::Unreadable, name + ": cannot be read: " + std::strerror(errno));
        }
        return read;
      }
      if (got == 0) atEnd = true;
      filled += static_cast<std::size_t>(got);
    }
  } catch (const std::bad_alloc&) {
    lines.Refuse(SeriesRead::Status::OutOfMemory, LineReader::OutOfMemoryText(name, read.prices));
  }
  return read;
}

}  // namespace

std::string SeriesName(const std::string& name) { return name == "-" ? "standard input" : name; }

SeriesRead ReadPriceSeriesFile(const std::string& name, const SeriesOptions& options, PriceSink& sink,
                               const SeriesStopCheck& stop) {
  int descriptor = STDIN_FILENO;
  if (name != "-") {
    descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    SeriesRead refused;
    refused.status = SeriesRead::Status::Unreadable;
    if (descriptor < 0) {
      refused.error = name + ": cannot be read: " + std::strerror(errno);
      return refused;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(descriptor);
      refused.error = name + ": cannot be read: not a regular file";
      return refused;
    }
    // Opened without blocking so that a named pipe could not hold the open; a regular file reads
    // the same either way.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  }
  const Fill fill = [descriptor](char* into, std::size_t room) {
    return static_cast<long>(::read(descriptor, into, room));
  };
  SeriesRead read = ReadLines(fill, SeriesName(name), options, sink, stop);
  if (descriptor != STDIN_FILENO) close(descriptor);
  return read;
}

bool SeriesCanBeReadAgain(const std::string& name) {
  if (name != "-") return true;
  struct stat info {};
  return fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0;
}

SeriesRead ReadPriceSeries(std::istream& in, const std::string& name, const SeriesOptions& options,
                           PriceSink& sink, const SeriesStopCheck& stop) {
  const Fill fill = [&in](char* into, std::size_t room) -> long {
    in.read(into, static_cast<std::streamsize>(room));
    if (in.bad()) {
      errno = EIO;
      return -1;
    }
    return static_cast<long>(in.gcount());
  };
  return ReadLines(fill, name, options, sink, stop);
}

SeriesRead ReadPriceArray(const double* prices, std::size_t count, PriceSink& sink, bool skipMissing) {
  SeriesRead read;
  const auto outOfMemory = [&read] {
    read.status = SeriesRead::Status::OutOfMemory;
    read.error = SeriesTooLargeText(read.prices);
    return read;
  };
  try {
    // Each run of finite prices goes to the sink as it stands in the array, in blocks as a file's
    // prices do, so that the sink reads each block while the check has left it in the cache.
    for (std::size_t k = 0; k < count;) {
      const std::size_t start = k;
      while (k < count && k - start < kPricesABlock && std::isfinite(prices[k])) ++k;
      if (k > start) {
        read.lines.Add(read.prices, start + 1);
        const std::size_t taken = sink.PriceBlock(std::span<const double>(prices + start, k - start));
        read.prices += taken;
        if (taken < k - start) return outOfMemory();
        continue;
      }
      if (skipMissing && std::isnan(prices[k])) {
        ++read.skipped;
        sink.Gap();
        ++k;
        continue;
      }
      read.status = SeriesRead::Status::Malformed;
      read.error = "the price at index " + std::to_string(k) + " (" + ShortestNumberText(prices[k]) +
                   ") is not a finite number";
      return read;
    }
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
  return read;
}

}  // namespace pricemaps::analysis
