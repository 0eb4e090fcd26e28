// A box's text, whatever the user types or pastes: reading it gives a finite number, and the text
// a box would then show for that number reads back as a finite number that shows the same way.
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "windows/common/number_text.h"

using pricemaps::fuzz::Require;
using pricemaps::ui::NumberText;
using pricemaps::ui::ReadNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const double value = ReadNumber(text);
  Require(std::isfinite(value), "a box's text reads as a finite number");
  const QString shown = NumberText(value);
  const double again = ReadNumber(shown);
  Require(std::isfinite(again), "the text a box shows reads as a finite number");
  Require(NumberText(again) == shown, "the text a box shows reads back to a number shown the same way");
  return 0;
}
