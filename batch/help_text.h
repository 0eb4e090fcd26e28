#pragma once
// What pricemaps-batch --help prints.

#include <string_view>

namespace pricemaps::batch {

std::string_view HelpText();

}  // namespace pricemaps::batch
