#pragma once
// The numbers of the palette colours that the up-probability plots are drawn in, as the plots
// take them (plots/palette.h).

namespace pricemaps::ui::testing {

inline constexpr int kLightBlue = 9;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightYellow = 14;

}  // namespace pricemaps::ui::testing
