#pragma once
// The long series that the timings of the series reader share (bench/batch_bench.cpp).

#include <cstdint>
#include <string>

namespace pricemaps::bench {

// A series of `rows` prices, the path command's output (a header line, then "step,price"; 262 MB
// for 10^7 rows), written once for all the timings that read it; empty if it could not be made.
const std::string& SeriesFile(std::int64_t rows);

}  // namespace pricemaps::bench
