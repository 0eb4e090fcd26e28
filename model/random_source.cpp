#include "model/random_source.h"

#include <sstream>

namespace pricemaps {

std::string RandomSource::StateText() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << engine_;
  return out.str();
}

std::optional<RandomSource> RandomSource::FromStateText(std::string_view text) {
  // Only digits and single blanks: the stream's extraction would skip other white space and take
  // a sign, which no written state has.
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || c == ' ')) return std::nullopt;
  }
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  RandomSource source;
  in >> source.engine_;
  if (in.fail()) return std::nullopt;
  // Nothing may follow the last word.
  in >> std::ws;
  if (!in.eof()) return std::nullopt;
  return source;
}

}  // namespace pricemaps
