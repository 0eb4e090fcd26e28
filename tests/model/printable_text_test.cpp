// Text quoting user input, made safe for a terminal: C0 and C1 control bytes as \xNN; every other
// byte, of UTF-8 letters or of another encoding, kept as given.
#include "model/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pricemaps {
namespace {

TEST(PrintableText, ControlBytesAreEscapedAndEveryOtherByteKept) {
  using namespace std::string_literals;
  const struct {
    std::string given, shown;
  } cases[] = {
      {"plain run.txt, 1.5 'x'", "plain run.txt, 1.5 'x'"},
      {"\0"s, "\\x00"},
      {"a\0b"s, "a\\x00b"},
      {"1\x01\x1b[31m", "1\\x01\\x1B[31m"},
      {"line\nforged: message", "line\\x0Aforged: message"},
      {"tab\there\r", "tab\\x09here\\x0D"},
      {"\x7f", "\\x7F"},
      {"\xff\xfe" "1\0"s, "\xff\xfe" "1\\x00"},  // a UTF-16 file read as bytes: its NULs escaped
      {"Kurs \xc3\xa4nderung \xe2\x82\xac \xf0\x9f\x93\x88", "Kurs \xc3\xa4nderung \xe2\x82\xac \xf0\x9f\x93\x88"},
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},  // the C1 control sequence introducer, in UTF-8
      {"\x9b" "31m", "\\x9B31m"},          // and as a single byte
      {"\xc2\xa0", "\xc2\xa0"},            // no-break space: printable
      {"caf\xe9 \xff", "caf\xe9 \xff"},     // Latin-1 letters, kept as given
      {"\xe2\x82", "\xe2\\x82"},            // a letter cut short: its lone continuation byte is a C1 byte
      {"\xe2\x82\xac\x85", "\xe2\x82\xac\\x85"},  // a stray continuation byte after a letter
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.given), c.shown) << c.shown;
}

}  // namespace
}  // namespace pricemaps
