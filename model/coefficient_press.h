#pragma once
// Presses in the two coefficient plots of the graphical c/d design: which slot of c or d a press
// addresses, the value it gives, whether that value is taken, and what the plots show afterwards.
// Both plots span x from −0.01 to s + 0.02; coefficient i owns the column [i − 1, i) and its point
// is drawn at x = i − 0.5.

#include <optional>
#include <string>

#include "model/model_state.h"

namespace pricemaps {

// The column of a press at user x: floor(x) + 1, so the thin left margin is column 0 and the right
// margin column s + 1. Both margins are real slots of c and d, stored but not used by the chain.
// There is no column outside 0..s + 1, and none outside the tables' slots 0..50: with s = 50 the
// right margin would be slot 51, which does not exist, so a press there addresses nothing.
std::optional<int> CoefficientColumn(int s, double x);

// A clicked value cut to four decimals towards minus infinity: floor(v·10000)/10000.
double CutToFourDecimals(double v);

// What a press shows and changes. The column and the value are shown whether or not the value is
// taken, so a refused press still tells the user where it landed.
struct CoefficientPress {
  int column = 0;        // the index box
  double value = 0;      // the value box: the value read from the press, before the cut
  bool accepted = false;
  std::string warning;   // the message box when refused; an accepted press clears it
  // Accepted presses only: the height of the old point, drawn over in the plot's background
  // colour, and the height of the new point.
  double erasedHeight = 0;
  double drawnHeight = 0;
};

// A left press at user (x, y) in the upper plot: the height is read back through the uneven scale,
// and the value, cut to four decimals, is taken when the coefficients in use, with this slot
// replaced by it, still sum to less than 1 (CheckC); c(column) then holds that cut value.
// Refused with "Problem with value of c()  !!!". No result, and no change, for a press that addresses no slot.
std::optional<CoefficientPress> PressCPlot(ModelState& m, double x, double y);

// A left press at user (x, y) in the lower plot: the height is the value, taken when 0 < y < 1;
// d(column) then holds it cut to four decimals, while the point is drawn at the pressed height
// itself. Refused with "Problem with value of d()  !!!". No result, and no change, for a press that
// addresses no slot.
std::optional<CoefficientPress> PressDPlot(ModelState& m, double x, double y);

}  // namespace pricemaps
