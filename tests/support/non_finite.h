#pragma once
// The two doubles that are not finite numbers, as the tests of the rules feed them in.

#include <limits>

namespace pricemaps::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace pricemaps::testing
