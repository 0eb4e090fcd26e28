/*
 * Reads a price file in large blocks and hands each parsed price to a callback, so that the sum
 * and the transition count share one parsing loop. The callback is a template parameter, which
 * lets its work be inlined into that loop. A file that cannot be opened gives zero prices.
 */
#include "bench/plain_series_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <vector>

#include "model/model_state.h"

namespace pricemaps::bench {
namespace {

// Hands the price of every line after the first to `price`: the field after the first comma, or
// the whole line when it has none.
template <class Price>
std::uint64_t ReadLastFields(const std::string& file, Price price) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  // With at most 65536 bytes carried over from the last block, the next read still has room for a
  // full 1 MiB.
  std::vector<char> buffer((std::size_t{1} << 20) + 65536);
  std::size_t filled = 0;
  std::uint64_t prices = 0;
  bool header = true;
  for (;;) {
    const long got = read(descriptor, buffer.data() + filled, buffer.size() - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
    const char* at = buffer.data();
    const char* const end = at + filled;
    while (const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) {
      if (!header) {
        const auto* comma = static_cast<const char*>(std::memchr(at, ',', static_cast<std::size_t>(newline - at)));
        const char* const field = comma ? comma + 1 : at;
        // from_chars leaves the value alone when it finds no number, so such a line counts as a
        // price of 0.
        double value = 0;
        std::from_chars(field, newline, value);
        price(value);
        ++prices;
      }
      header = false;
      at = newline + 1;
    }
    // The unfinished line moves to the front, where the next read continues it; memmove allows the
    // two ranges to overlap.
    filled = static_cast<std::size_t>(end - at);
    std::memmove(buffer.data(), at, filled);
  }
  close(descriptor);
  return prices;
}

}  // namespace

PlainSeries PlainSeriesSum(const std::string& file) {
  PlainSeries series;
  series.prices = ReadLastFields(file, [&](double price) { series.sum += price; });
  return series;
}

PlainSeries PlainSeriesTransitions(const std::string& file, double KK) {
  PlainSeries series;
  std::vector<std::uint64_t> counts(std::size_t{NN} * NN, 0);
  int last = -1;
  series.prices = ReadLastFields(file, [&](double price) {
    const double scaled = price * 200 / KK;
    // Clamped before the cast: with KK = 20, a price of 7.25 scales to 72.5 and state 72, while 25
    // scales to 250 and state 199.
    const int state = scaled >= NN ? NN - 1 : scaled >= 0 ? static_cast<int>(scaled) : 0;
    if (last >= 0) ++counts[static_cast<std::size_t>(last) * NN + static_cast<std::size_t>(state)];
    last = state;
  });
  // Step NN + 1 walks the diagonal of the flat matrix, since i * NN + i = i * (NN + 1).
  for (int i = 0; i < NN; ++i) series.transitions += counts[static_cast<std::size_t>(i) * (NN + 1)];
  return series;
}

}  // namespace pricemaps::bench
