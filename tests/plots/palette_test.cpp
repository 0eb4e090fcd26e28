/*
 * Checks PaletteColour against sixteen fixed RGB values, also one full turn below and above 0..15,
 * and pins four named colours.
 */
#include "plots/palette.h"

#include <gtest/gtest.h>

namespace pricemaps {
namespace {

TEST(Palette, HoldsTheSixteenPlotColours) {
  const QColor expected[16] = {
      {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
      {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
      {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(PaletteColour(n), expected[n]) << n;
    // Colour numbers outside 0..15 wrap round instead of reading past the table.
    EXPECT_EQ(PaletteColour(n + 16), expected[n]) << n + 16;
    // C++ remainders keep the sign: -1 % 16 is -1, yet number -1 must give entry 15, white.
    EXPECT_EQ(PaletteColour(n - 16), expected[n]) << n - 16;
  }
}

TEST(Palette, TheRecurringWindowColours) {
  // Of these four only kWarningRed equals a table entry, number 12.
  EXPECT_EQ(kWindowGreen, QColor(0, 192, 0));
  EXPECT_EQ(kPaleYellow, QColor(255, 255, 192));
  EXPECT_EQ(kPlotBackground, QColor(0, 0, 64));
  EXPECT_EQ(kWarningRed, QColor(255, 0, 0));
}

}  // namespace
}  // namespace pricemaps
