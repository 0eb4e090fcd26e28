// The answers of the batch tool where a double solve, a coarse cell law or a careless bound once
// gave a wrong number without a word: each case is a command, the cell (or figure) it is read
// at, and its documented answer, a figure to its stated precision or a message on standard error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/decimal_text.h"
#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;

// The number in column `column` of the line of `row` (1 for the first after the header).
double Read(const std::string& out, int row, int column) {
  const std::vector<std::string> lines = Lines(out);
  if (row >= static_cast<int>(lines.size())) return NAN;
  const std::vector<std::string> fields = Fields(lines[static_cast<std::size_t>(row)]);
  if (column >= static_cast<int>(fields.size())) return NAN;
  const std::string& field = fields[static_cast<std::size_t>(column)];
  return field == "inf" ? INFINITY : ParseDecimalNumber(field).value_or(NAN);
}

TEST(AccuracyAnswers, EachFormerSilentFaultHasItsDocumentedAnswer) {
  const testing::TempDir dir;
  const std::string reducible = dir.File("reducible.txt");
  testing::WriteWholeFile(reducible, "3\n4\n3\n4\n10\n11\n10\n");
  const std::string atKK = dir.File("atKK.txt");
  testing::WriteWholeFile(atKK, "19.85\n20\n20\n19.85\n");
  const std::string tiny = dir.File("tiny.txt");
  testing::WriteWholeFile(tiny, "1e-300\n1\n");
  const std::string huge = dir.File("huge.txt");
  testing::WriteWholeFile(huge, "1e300\n1\n");
  // A chain whose climbs below cell 190 have a chance of 1e-150 a step against falls of 0.5, and
  // which climbs freely from 190 on (never falling below it): reaching cell 200 from below 190
  // takes longer than the largest double, from 190 on a few dozen steps.
  std::string steep;
  for (int i = 1; i <= 200; ++i) {
    const double up = i == 200 ? 0 : i < 190 ? 1e-150 : 0.5;
    const double down = i == 1 || i == 190 ? 0 : i < 190 ? 0.5 : 0.4;
    for (int j = 1; j <= 200; ++j) {
      steep += j == i + 1 ? ShortestNumberText(up) : j == i - 1 ? ShortestNumberText(down) : j == i ? ShortestNumberText(1 - up - down) : "0";
      steep += j < 200 ? "," : "\n";
    }
  }
  const std::string steepChain = dir.File("steep.csv");
  testing::WriteWholeFile(steepChain, steep);
  const std::string subnormal = dir.File("subnormal.txt");
  testing::WriteWholeFile(subnormal, "4e-320\n1\n");

  struct Case {
    std::vector<std::string> arguments;
    int status;
    int row, column;     // where the figure stands in the table (row 0: none)
    double expected;     // and its value,
    double relative;     // to this relative precision
    std::string err;     // a part of standard error ("" for an empty one)
  };
  const Case cases[] = {
      // The passage times of narrow laws: 1e54, 1e21 and 1e300 steps, all digits right (a double
      // LU printed 2.4e16, -1.3e16 and -9.8e298).
      {{"--set", "sigma=0.1", "passage", "2.0"}, 0, 1, 1, 3.3638549774553646e+54, 1e-14, ""},
      {{"--set", "sigma=0.02", "passage", "12.15"}, 0, 100, 1, 4.581024042272548e+21, 1e-12,
       "warning: the cell law lies 1.2399135903144462e-05 in total variation"},
      {{"--set", "sigma=6.830592155163346e-05", "passage", "5"}, 0, 114, 1, 3.7574327171083936e+300, 1e-14, ""},
      // Probabilities near 1 keep their distance from it (a double LU printed 0.0003 and 1).
      {{"--set", "sigma=0.02", "hitting", "8.05", "12.05"}, 0, 82, 1, 0.99984707905540127, 1e-14, ""},
      {{"--set", "sigma=0.02", "hitting", "8.35", "11.75"}, 0, 85, 1, 0.99636415715468241, 1e-14, ""},
      // Beyond the largest double: inf in the table, and how many cells on standard error; the
      // cells from 190 on keep their finite times.
      {{"--chain", steepChain, "passage", "20"}, 0, 150, 1, INFINITY, 0,
       "passage: from 189 cells the expected time exceeds the largest double (about 1.8e308 steps): written as inf"},
      // From 199 one climb: climb(190) = 1/0.5, climb(i) = (1 + 0.4·climb(i - 1))/0.5, so 8.926258176.
      {{"--chain", steepChain, "passage", "20"}, 0, 199, 1, 8.926258176, 1e-14, ""},
      {{"--chain", steepChain, "passage", "19.05", "--above"}, 0, 189, 1, INFINITY, 0, "from 189 cells"},
      {{"--chain", steepChain, "passage", "19.05", "--above"}, 0, 190, 1, 2, 1e-15, ""},
      // No cell outside the target has a finite time: no answer.
      {{"--chain", steepChain, "passage", "18.95", "--above"}, 4, 0, 0, 0, 0,
       "passage: from every cell outside the target the expected time exceeds the largest double"},
      // The mean time to fall to 8 or below, from cell 100.
      {{"passage", "8", "--below"}, 0, 100, 1, 69.48073427240351, 1e-12, ""},
      // A wide law: the cell law is used as built, the exact masses stand beside it, and the
      // departure is said.
      {{"--set", "sigma=5", "target", "--exact"}, 0, 1, 3, 0.32170137444774854, 1e-12,
       "warning: the cell law lies 0.0314454244366365 in total variation from the lognormal law of mu 2.3, sigma 5"},
      {{"--set", "sigma=5", "target", "--exact"}, 0, 1, 1, 0.29025595001111215, 1e-15, ""},
      // mixing 2e-15 once said "beyond 1e12 steps": the doubling stops where the law is within it,
      // to the few steps in which the distance moves by the rounding of the laws (3e-16).
      {{"mixing", "2e-15"}, 0, 1, 2, 4478, 2e-3, ""},
      {{"mixing", "1e-17"}, 4, 0, 0, 0, 0, "mixing: EPS is below the smallest distance that can be computed, 1."},
      // check reports the relative residuals and the departure, which passes no verdict on the
      // construction: a wide law still passes.
      {{"--set", "sigma=3", "check"}, 0, 0, 0, 0, 0,
       "check: targetLawDeparture = 0.0002192819982282044 is above 1e-06 (reported, not a failure of the "
       "construction)"},
      // estimate: a price of KK falls in cell 200 (two steps 200 -> 200 counted there), and a
      // reducible estimate says so.
      {{"estimate", "--counts", atKK}, 0, 200, 200, 1, 0, "198 of 200 rows never left"},
      {{"estimate", "--counts", atKK}, 0, 199, 200, 1, 0, ""},
      {{"estimate", reducible}, 0, 0, 0, 0, 0, "the 4 cells the series visits form 2 communicating classes"},
      // calibrate: a law that spreads over hundreds of decades is refused in words, not with a
      // KK of nan.
      {{"calibrate", tiny}, 4, 0, 0, 0, 0, "up to KK inf: the price above which it leaves 0.001 of its mass lies beyond"},
      {{"calibrate", huge}, 4, 0, 0, 0, 0, "up to KK inf: the price above which it leaves 0.001 of its mass lies beyond"},
      {{"calibrate", subnormal}, 4, 0, 0, 0, 0, "lies beyond the largest double (KK may be at most 1e300)"},
  };
  for (const Case& c : cases) {
    std::string command;
    for (const std::string& word : c.arguments) command += word + ' ';
    const testing::BatchRun run = RunBatchOn(c.arguments);
    EXPECT_EQ(run.status, c.status) << command << "\n" << run.err;
    if (c.row > 0) {
      const double value = Read(run.out, c.row, c.column);
      if (std::isinf(c.expected)) {
        EXPECT_EQ(value, c.expected) << command;
      } else {
        EXPECT_LE(std::fabs(value - c.expected), c.relative * std::fabs(c.expected)) << command << ": " << value;
      }
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err.find("nan"), std::string::npos) << command << "\n" << run.err;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << command << "\n" << run.err;
    }
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << command;
    }
  }
}

}  // namespace
}  // namespace pricemaps
