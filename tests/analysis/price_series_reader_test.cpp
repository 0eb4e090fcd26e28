// The one reader of price series: the files a user downloads (a header in any case, the column by
// name or number, quoted numbers, missing values skipped with the gaps they leave), the first line
// told apart from a header by one rule, every refusal naming its line, blocks of the file joined
// without a seam, and a series too large for the memory refused.
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/price_series_reader.h"
#include "model/decimal_text.h"

namespace pricemaps::analysis {
namespace {

struct Kept {
  SeriesRead read;
  KeptPrices kept;
};

Kept Read(const std::string& text, std::optional<std::string> column = std::nullopt, bool skipMissing = false) {
  std::istringstream in(text);
  Kept result;
  result.read = ReadPriceSeries(in, "f", {std::move(column), skipMissing}, result.kept);
  return result;
}

std::vector<std::uint64_t> LinesOf(const Kept& kept) {
  std::vector<std::uint64_t> lines;
  for (std::size_t k = 0; k < kept.kept.prices.size(); ++k) lines.push_back(kept.read.lines.LineOf(k));
  return lines;
}

TEST(PriceSeriesReader, ReadsOnePriceALineOrAColumnOfACsvFile) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> column;
    bool skipMissing;
    std::vector<double> prices;
    std::vector<std::uint64_t> lines;
    std::vector<std::size_t> gapsBefore;
  } cases[] = {
      {"PlainLines", "1\n2.5\n1e1\n", {}, false, {1, 2.5, 10}, {1, 2, 3}, {}},
      {"BlankLinesAndCarriageReturns", "\r\n 1 \r\n\n\t2\r\n", {}, false, {1, 2}, {2, 4}, {}},
      {"NoLastLineFeed", "3\n4", {}, false, {3, 4}, {1, 2}, {}},
      {"PathOutput", "step,price\n0,10\n1,10.25\n", {}, false, {10, 10.25}, {2, 3}, {}},
      {"OneNamedColumn", "close\n7\n8\n", {}, false, {7, 8}, {2, 3}, {}},
      {"ChosenColumn", "date,open,close\n1,2,3\n2,4,5\n", "close", false, {3, 5}, {2, 3}, {}},
      {"QuotedNames", "\"date\",\"close\"\n1,9\n", "close", false, {9}, {2}, {}},
      {"ByteOrderMark", "\xEF\xBB\xBF" "date,price\n1,9\n", {}, false, {9}, {2}, {}},
      // A download: Close in another case, or by its number; a header named Price in any case.
      {"CloseInAnyCase", "Date,Open,Close\n2024-01-02,1,2\n2024-01-03,3,4\n", "close", false, {2, 4}, {2, 3}, {}},
      {"ColumnByNumber", "Date,Open,Close\n2024-01-02,1,2\n", "3", false, {2}, {2}, {}},
      {"ExactNameFirst", "close,Close\n1,2\n", "Close", false, {2}, {2}, {}},
      {"PriceInAnyCase", "Date,Price\nx,6\n", {}, false, {6}, {2}, {}},
      {"HeaderlessByNumber", "1,5\n2,6\n", "2", false, {5, 6}, {1, 2}, {}},
      {"QuotedNumbers", "\"Date\",\"Close\"\n\"2024-01-02\",\" 12.5 \"\n\"2024-01-03\",\"13\"\n", "Close", false,
       {12.5, 13}, {2, 3}, {}},
      {"CommaInsideQuotes", "name,price\n\"Smith, J\",3\n", {}, false, {3}, {2}, {}},
      // Missing values skipped: each leaves a gap before the next price.
      {"NullRow", "Date,Close\n1,10\n2,null\n3,11\n", "Close", true, {10, 11}, {2, 4}, {1}},
      {"EveryMissingSpelling", "price\n1\n\"\"\nNA\nnan\nNULL\n2\n", {}, true, {1, 2}, {2, 7}, {1, 1, 1, 1}},
      {"MissingFirst", "NA\n1\n2\n", {}, true, {1, 2}, {2, 3}, {0}},
  };
  for (const Case& c : cases) {
    const Kept kept = Read(c.text, c.column, c.skipMissing);
    ASSERT_TRUE(kept.read.ok()) << c.name << ": " << kept.read.error;
    EXPECT_EQ(kept.kept.prices, c.prices) << c.name;
    EXPECT_EQ(LinesOf(kept), c.lines) << c.name;
    EXPECT_EQ(kept.kept.gapsBefore, c.gapsBefore) << c.name;
    EXPECT_EQ(kept.read.skipped, c.gapsBefore.size()) << c.name;
  }
}

// A first line is a header only when a field is a name: a malformed number there is refused as it
// would be on line 2, and a missing value is refused as one.
TEST(PriceSeriesReader, EveryRefusalNamesItsLine) {
  struct Case {
    std::string text;
    std::optional<std::string> column;
    std::string error;
  } cases[] = {
      {"nan\n1\n", {}, "f: line 1: 'nan' is not a finite decimal number (a missing value"},
      {"1e400\n1\n", {}, "f: line 1: '1e400' is not a finite decimal number"},
      {"0x5\n1\n", {}, "f: line 1: '0x5' is not a finite decimal number"},
      {"-Infinity\n1\n", {}, "f: line 1: '-Infinity' is not a finite decimal number"},
      {"1\n1e400\n", {}, "f: line 2: '1e400' is not a finite decimal number"},
      {"Close\n1\nnull\n", {}, "f: line 3: 'null' is not a finite decimal number (a missing value: --skip-missing"},
      {"a,b\n1,\n", "b", "f: line 2: '' is not a finite decimal number (a missing value"},
      {"1\n\x01\x7F" "x\n", {}, "f: line 2: '\\x01\\x7Fx' is not a finite decimal number"},
      {"a,Close,CLOSE\n1,2,3\n", "close", "f: --column close: 2 columns match in some case (Close, CLOSE)"},
      {"a,b\n1,2\n", "3", "f: --column 3: the header line has 2 columns"},
      {"a,b\n1,2\n", "c", "f: the header line has no column 'c'"},
      {"1,2\n3,4\n", {}, "f: line 1 has 2 fields and the file no header line: choose the column of prices with"},
      {"1,2\n3,4\n", "3", "f: --column 3: f: line 1 has 2 fields"},
      {"1\n2\n", "price", "f: --column price: the file has no header line"},
      {"step,price\n0,3\n1,4,5\n", {}, "f: line 3 has 3 fields, not 2"},
  };
  for (const Case& c : cases) {
    const Kept kept = Read(c.text, c.column);
    EXPECT_EQ(kept.read.status, SeriesRead::Status::Malformed) << c.text;
    EXPECT_EQ(kept.read.error.rfind(c.error, 0), 0u) << kept.read.error;
  }
  const SeriesRead array = ReadPriceArray(std::vector<double>{1, 2, NAN}.data(), 3, *std::make_unique<KeptPrices>());
  EXPECT_EQ(array.error, "the price at index 2 (nan) is not a finite number");
}

// An array's NaNs skipped as missing values: each counted and a gap, the rows of the prices kept
// for the refusals that name them; an infinity is no missing value.
TEST(PriceSeriesReader, AnArraysMissingValuesAreSkippedWithTheirGapsAndRows) {
  const std::vector<double> prices{NAN, 1, 2, NAN, NAN, 3, 4, NAN};
  KeptPrices kept;
  const SeriesRead read = ReadPriceArray(prices.data(), prices.size(), kept, true);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.prices, 4u);
  EXPECT_EQ(read.skipped, 4u);
  EXPECT_EQ(kept.prices, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(kept.gapsBefore, (std::vector<std::size_t>{0, 2, 2, 4}));
  // Rows from 1: the prices stand in rows 2, 3, 6 and 7.
  EXPECT_EQ((std::vector<std::uint64_t>{read.lines.LineOf(0), read.lines.LineOf(1), read.lines.LineOf(2),
                                        read.lines.LineOf(3)}),
            (std::vector<std::uint64_t>{2, 3, 6, 7}));
  const std::vector<double> infinite{1, NAN, INFINITY};
  const SeriesRead refused = ReadPriceArray(infinite.data(), infinite.size(), kept, true);
  EXPECT_EQ(refused.error, "the price at index 2 (inf) is not a finite number");
}

// Every price field is read as ReadDecimalNumber reads it alone, to the bit, or refused naming its
// line, wherever it stands in the line, plain or quoted, and whatever the fields around it.
TEST(PriceSeriesReader, APriceIsReadAsTheDecimalRuleReadsItsField) {
  const char* const fields[] = {
      "10",  "-0.5",     ".5",      "5.",      "-.5",       "1e5",   "1E-5",   "00012", "0",
      "-0",  "10.000235416666667", "1.7976931348623157e308",  "4.9e-324", "2.2250738585072011e-308",
      "+5",  "++5",      "+-5",     "-",       ".",         "-.",    "5e",     "5e+",   "1.5abc",
      "0x5", "1e400",    "1e-400",  "inf",     "-nan",      "1,5",   "- 5",    "5 5",   "5-",
  };
  for (const char* field : fields) {
    double value = 0;
    const bool number = ReadDecimalNumber(field, value) == DecimalReading::Number;
    const std::string texts[] = {
        std::string("price\n") + field + "\n",
        std::string("step,price\n0,") + field + "\n",
        std::string("step,price\n0, ") + field + " \r\n",
        std::string("price,step\n") + field + ",0\n",
        std::string("a,price,b\n1,") + field + ",2\n",
        std::string("step,price\n0,\"") + field + "\"\n",
        std::string("step,price\n0,") + field,
    };
    for (const std::string& text : texts) {
      const Kept kept = Read(text);
      // "1,5" is two fields, one too many wherever it stands.
      if (number && std::string_view(field).find(',') == std::string_view::npos) {
        ASSERT_TRUE(kept.read.ok()) << text << ": " << kept.read.error;
        ASSERT_EQ(kept.kept.prices.size(), 1u) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(kept.kept.prices[0]), std::bit_cast<std::uint64_t>(value)) << text;
      } else {
        EXPECT_EQ(kept.read.status, SeriesRead::Status::Malformed) << text;
        EXPECT_EQ(kept.read.error.rfind("f: line 2", 0), 0u) << text << ": " << kept.read.error;
      }
    }
    // A line a field short is refused whatever its price, even one a number begins.
    if (std::string_view(field).find(',') == std::string_view::npos) {
      const Kept short_ = Read(std::string("price,b\n") + field + "\n");
      EXPECT_EQ(short_.read.error.rfind("f: line 2 has 1 field, not 2", 0), 0u) << field << ": " << short_.read.error;
    }
  }
}

// The fields before the price of every length from 0 to past two words of eight bytes, each
// passed over to its comma and never past its line: a line without the comma is refused as a field
// short, naming its line, wherever its line feed falls.
TEST(PriceSeriesReader, FieldsBeforeThePriceOfAnyLengthArePassedOver) {
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string field(length, '7');
    const Kept kept = Read("step,x,price\n" + field + "," + field + ",2.5\n" + field + ",1," + field + "3\n" + field +
                           ",,4\n");
    ASSERT_TRUE(kept.read.ok()) << length << ": " << kept.read.error;
    EXPECT_EQ(kept.kept.prices, (std::vector<double>{2.5, std::stod(field + "3"), 4})) << length;
    if (length == 0) continue;  // a blank line, skipped
    const Kept short_ = Read("step,price\n1,2\n" + field + "\n3,4\n");
    EXPECT_EQ(short_.read.error.rfind("f: line 3 has 1 field, not 2", 0), 0u) << length << ": " << short_.read.error;
  }
}

// Lines of every length up to one longer than a block, so that many of them are cut by the end
// of a block: each reads whole, on its own line.
TEST(PriceSeriesReader, LinesCutByTheEndOfABlockReadWhole) {
  std::string text = "price\n";
  std::vector<double> expected;
  for (int k = 0; text.size() < 3'000'000; ++k) {
    text += std::string(static_cast<std::size_t>(k % 97), ' ') + std::to_string(k) + ".5\r\n";
    expected.push_back(k + 0.5);
  }
  text += std::string(kLongestSeriesLine - 2, ' ') + "7\n";
  expected.push_back(7);
  const Kept kept = Read(text);
  ASSERT_TRUE(kept.read.ok()) << kept.read.error;
  EXPECT_EQ(kept.kept.prices, expected);
  EXPECT_EQ(kept.read.lines.LineOf(expected.size() - 1), expected.size() + 1);

  for (const char* end : {"\n", ""}) {
    const Kept tooLong = Read("1\n" + std::string(kLongestSeriesLine + 1, '7') + end);
    EXPECT_EQ(tooLong.read.error, "f: line 2 is longer than 65536 characters: no line of prices") << end;
  }
}

// A long series is read with the stop asked now and then: a stopped read says so.
TEST(PriceSeriesReader, AStoppedReadSaysSo) {
  std::string text;
  for (int k = 0; k < 70'000; ++k) text += "1.5\n";
  std::istringstream in(text);
  int asked = 0;
  KeptPrices kept;
  const SeriesRead read = ReadPriceSeries(in, "f", {}, kept, [&] { return ++asked > 0; });
  EXPECT_EQ(read.status, SeriesRead::Status::Stopped);
  EXPECT_EQ(read.error, "f: interrupted");
  EXPECT_EQ(asked, 1);
}

// A sink that runs out of memory, as keeping a huge series does: one refusal, not an abort.
TEST(PriceSeriesReader, ASeriesThatDoesNotFitInTheMemoryIsRefused) {
  struct Full : PriceSink {
    int left = 2;
    void Price(double) override {
      if (left-- == 0) throw std::bad_alloc();
    }
  } full;
  std::istringstream in("1\n2\n3\n4\n");
  const SeriesRead read = ReadPriceSeries(in, "f", {}, full);
  EXPECT_EQ(read.status, SeriesRead::Status::OutOfMemory);
  EXPECT_EQ(read.error, "f: the series does not fit in the memory (after 2 prices)");
}

// What a sink is told, in order: "p" for a price, "|" for a gap; it holds no more than `room`
// prices (then it runs out of memory).
struct Told : PriceSink {
  std::size_t room = SIZE_MAX;
  std::string events;
  std::vector<double> prices;
  void Price(double price) override {
    if (prices.size() == room) throw std::bad_alloc();
    prices.push_back(price);
    events += 'p';
  }
  void Gap() override { events += '|'; }
};

// The prices go to the sink in blocks: a block boundary right before, at or after a gap, a
// refusal or the point where the sink is full changes nothing of what it is told or of the
// refusal, from a file and from an array.
TEST(PriceSeriesReader, BlockBoundariesChangeNothing) {
  constexpr std::size_t B = kPricesABlock;
  struct Case {
    const char* name;
    std::size_t before;  // prices before the line `after`
    const char* after;   // the line after them, then two prices more
    std::size_t room;
    std::string error;   // the refusal; none when empty
  } cases[] = {
      {"GapAtABoundary", B, "NA", SIZE_MAX, ""},
      {"GapBeforeABoundary", B - 1, "NA", SIZE_MAX, ""},
      {"GapAfterABoundary", B + 1, "NA", SIZE_MAX, ""},
      {"BadLineAtABoundary", B, "x", SIZE_MAX, "f: line " + std::to_string(B + 2) + ": 'x' is not a finite"},
      {"BadLineAfterABoundary", B + 1, "x", SIZE_MAX, "f: line " + std::to_string(B + 3) + ": 'x' is not a finite"},
      {"FullAtABoundary", B, "NA", B, "f: the series does not fit in the memory (after " + std::to_string(B) + " prices)"},
      {"FullBeforeABoundary", B, "NA", B - 1, "f: the series does not fit in the memory (after " + std::to_string(B - 1) + " prices)"},
      {"FullAfterTheGap", B, "NA", B + 1, "f: the series does not fit in the memory (after " + std::to_string(B + 1) + " prices)"},
  };
  for (const Case& c : cases) {
    std::string text = "price\n";
    std::vector<double> array;
    for (std::size_t k = 0; k < c.before; ++k) {
      text += std::to_string(k) + ".25\n";
      array.push_back(static_cast<double>(k) + 0.25);
    }
    text += std::string(c.after) + "\n7\n8\n";
    array.insert(array.end(), {NAN, 7, 8});
    const bool bad = std::string_view(c.after) == "x";
    if (bad) array[c.before] = INFINITY;
    std::istringstream in(text);
    Told told;
    told.room = c.room;
    const SeriesRead read = ReadPriceSeries(in, "f", {std::nullopt, true}, told);
    // As the sink would be told one price at a time: up to the price it has no room for.
    std::string expected = std::string(c.before, 'p') + (bad ? "" : "|pp");
    for (std::size_t at = 0, taken = 0; at < expected.size(); ++at) {
      if (expected[at] == 'p' && taken++ == c.room) expected.resize(at);
    }
    EXPECT_EQ(told.events, expected) << c.name;
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.name << ": " << read.error;
    EXPECT_EQ(read.ok(), c.error.empty()) << c.name;
    EXPECT_EQ(read.prices, told.prices.size()) << c.name;
    if (read.ok()) {
      EXPECT_EQ(read.lines.LineOf(c.before - 1), c.before + 1) << c.name;
      EXPECT_EQ(read.lines.LineOf(c.before), c.before + 3) << c.name;
    }

    Told fromArray;
    fromArray.room = c.room;
    const SeriesRead arrayRead = ReadPriceArray(array.data(), array.size(), fromArray, true);
    EXPECT_EQ(fromArray.events, expected) << c.name;
    EXPECT_EQ(arrayRead.prices, fromArray.prices.size()) << c.name;
    if (bad) {
      EXPECT_EQ(arrayRead.error, "the price at index " + std::to_string(c.before) + " (inf) is not a finite number");
    } else if (c.room < SIZE_MAX) {
      EXPECT_EQ(arrayRead.error, c.error.substr(3)) << c.name;
    } else {
      EXPECT_EQ(arrayRead.lines.LineOf(c.before), c.before + 2) << c.name;
    }
  }
}

// A choice of KK on a first pass needs a second pass: a named file and a regular file on standard
// input can give one, a pipe cannot.
TEST(PriceSeriesReader, OnlyAFileCanBeReadAgain) {
  EXPECT_TRUE(SeriesCanBeReadAgain("prices.csv"));
  const int saved = dup(STDIN_FILENO);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("price\n1\n2\n", file);
  std::fflush(file);
  ASSERT_EQ(dup2(fileno(file), STDIN_FILENO), STDIN_FILENO);
  EXPECT_TRUE(SeriesCanBeReadAgain("-"));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
  EXPECT_FALSE(SeriesCanBeReadAgain("-"));
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(ends[0]);
  close(ends[1]);
  std::fclose(file);
}

}  // namespace
}  // namespace pricemaps::analysis
