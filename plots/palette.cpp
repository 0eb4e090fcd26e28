/*
 * Turns a palette number into its colour through a table built on first use.
 */
#include "plots/palette.h"

namespace pricemaps {

QColor PaletteColour(int n) {
  static const QColor kColours[16] = {
      {0, 0, 0},     {0, 0, 128},   {0, 128, 0},     {0, 128, 128},
      {128, 0, 0},   {128, 0, 128}, {128, 128, 0},   {192, 192, 192},
      {128, 128, 128}, {0, 0, 255}, {0, 255, 0},     {0, 255, 255},
      {255, 0, 0},   {255, 0, 255}, {255, 255, 0},   {255, 255, 255}};
  // The remainder of -1 is -1; adding 16 makes it 15.
  return kColours[((n % 16) + 16) % 16];
}

}  // namespace pricemaps
