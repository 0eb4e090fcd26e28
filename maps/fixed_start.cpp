/*
 * Applies both maps once to the start's point and, if neither moves it, words the note by where
 * the point lies.
 */
#include "maps/fixed_start.h"

#include "maps/map_evaluation.h"
#include "model/decimal_text.h"

namespace pricemaps {

Outcome FixedStartWarning(const ModelState& m, double v) {
  const double x = StartPoint(m, v);
  if (x > 1) return StartAboveRangeWarning(m, v);
  // Exact comparison matters: a tolerance would also warn of paths that rounding lets creep away.
  if (UpMap(m, x) != x || DownMap(m, x) != x) return Outcome::Success();
  const std::string start = "the start " + ShortestNumberText(v) + " + 0.0001 lies ";
  const std::string stays = ", where both maps keep it: the path stays at its start";
  if (x == 1) {
    return Outcome::SuccessWithNote(start + "at KK = " + ShortestNumberText(m.KK) + stays,
                                    "Start above KK: the price stays there  !!!");
  }
  // Only x below 1 gets here: 0.5 reads "at the point 0.5 of the maps' interval".
  return Outcome::SuccessWithNote(
      start + "at the point " + ShortestNumberText(x) + (x < 0 ? ", below 0" : " of the maps' interval") + stays,
      "Start on a fixed point: price stays there  !!!");
}

}  // namespace pricemaps
