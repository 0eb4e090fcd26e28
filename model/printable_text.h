#pragma once
// Text that quotes what a user gave (a file name, a value, a line of a file) made safe to show on
// a terminal. Such text may hold any bytes: a NUL and the other control bytes of a UTF-16 file read
// as bytes, an escape sequence that would recolour or rewrite the terminal, a line break that would
// forge a second message. Each control byte is shown as \xNN. Every other byte is kept as given,
// so that a file name in any encoding is still named by its own bytes.

#include <string>
#include <string_view>

namespace pricemaps {

// The text with every control byte written as \xNN (two upper-case hex digits a byte): the C0
// controls 0x00-0x1F, DEL 0x7F, and the C1 controls, which some terminals obey as escapes, both
// as the single bytes 0x80-0x9F (where they are not part of a UTF-8 letter) and as the UTF-8 of
// U+0080 to U+009F (C2 80 to C2 9F). A text with none of them comes back unchanged.
std::string PrintableText(std::string_view text);

}  // namespace pricemaps
