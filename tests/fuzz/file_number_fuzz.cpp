// A number item of the run data file, whatever bytes stand there: a token read as a number is
// finite, and what the writer makes of it reads back to exactly the same double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runfile/file_numbers.h"

using pricemaps::fuzz::Require;

namespace {

// The item's number without the blanks the writer puts around it.
std::string_view Trimmed(std::string_view item) {
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = pricemaps::ParseDecimalNumber(token);
  if (!value) return 0;
  Require(std::isfinite(*value), "a number read from the file is finite");
  const std::string item = pricemaps::NumberItem(*value);
  const std::optional<double> again = pricemaps::ParseDecimalNumber(Trimmed(item));
  Require(again.has_value(), "a written number item reads as a number");
  Require(*again == *value, "a written item reads back exactly");
  const std::optional<double> shortest = pricemaps::ParseDecimalNumber(pricemaps::ShortestNumberText(*value));
  Require(shortest.has_value() && *shortest == *value, "the shortest text reads back exactly");
  return 0;
}
