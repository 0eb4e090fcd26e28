#pragma once
// The yardstick of the series reader: the plainest reader of a file of prices that still reads
// every price exactly. The file is read in blocks of 1 MiB with read(2), the first line (the
// header) is passed over, and in each later line the field after the first comma (the price of
// the path command's output) is parsed by from_chars; nothing is checked and no line is counted. PlainSeriesSum adds the prices up (so that none of the work can
// be left out); PlainSeriesTransitions counts the transitions between the 200 cells of [0, KK] as
// estimate does, each cell by the division of PriceCell, in the same loop.

#include <cstdint>
#include <string>

namespace pricemaps::bench {

struct PlainSeries {
  std::uint64_t prices = 0;
  double sum = 0;                // PlainSeriesSum
  std::uint64_t transitions = 0;  // PlainSeriesTransitions: those from and to the same cell
};

PlainSeries PlainSeriesSum(const std::string& file);
PlainSeries PlainSeriesTransitions(const std::string& file, double KK);

}  // namespace pricemaps::bench
