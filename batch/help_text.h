#pragma once
// What pricemaps-batch --help and --version print.

#include <string_view>

namespace pricemaps::batch {

std::string_view HelpText();
std::string_view VersionText();

}  // namespace pricemaps::batch
