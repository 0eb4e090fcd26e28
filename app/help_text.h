#pragma once
// What pricemaps --help and --version print: both are answered before Qt looks for a display,
// so they work on any terminal.

#include <string_view>

namespace pricemaps::app {

std::string_view HelpText();
std::string_view VersionText();

}  // namespace pricemaps::app
