#include "model/printable_text.h"

namespace pricemaps {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the UTF-8 sequence that starts with `lead` (2 to 4), or 1 for a byte that starts
// none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
      ++at;
      continue;
    }
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    // A letter of UTF-8 is kept whole, so that its continuation bytes (0x80-0xBF, among them the
    // range of the C1 controls) are never taken for controls; U+0080 to U+009F are controls.
    std::size_t length = SequenceLength(byte);
    for (std::size_t k = 1; k < length; ++k) {
      if (at + k >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at + k]))) length = 1;
    }
    if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
      AppendEscaped(out, byte);
      AppendEscaped(out, static_cast<unsigned char>(text[at + 1]));
    } else if (length == 1 && byte <= 0x9F) {
      AppendEscaped(out, byte);
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace pricemaps
