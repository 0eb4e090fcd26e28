/*
 * Shows fixed instructions for drawing the alpha function. The constructor has
 * BuildDescriptionWindow set up the form and then moves it to its own place on the screen; the
 * code here handles no input.
 */
#include "windows/upprob/form10_alpha_function_description.h"

#include "windows/common/geometry.h"
#include "windows/upprob/description_window.h"

namespace pricemaps::ui {

// The adjacent literals join into one string without line breaks, so the blank at the end of a
// piece is what separates its last word from the next piece.
QString Form10::Description() {
  return QStringLiteral(
      "You can design a piecelinear \"alpha function\" (instead of one alpha value - "
      "different value for every subinterval of the partition) by clicking the mouse "
      "where you want the nodes of the function to be. Make sure that every "
      "consecutive value of x is greater than the previous one.  When done click "
      "\"Calculate alpha function\" button - otherwise your work will be lost.  The "
      "\"Draw\" button produces the graph of the \"up probability\" on another form. "
      "Note: the smaller the alpha the larger the probability of choosing the \"up\" "
      "map.");
}

Form10::Form10(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  Label1 = BuildDescriptionWindow(
      *this, QStringLiteral("    Input \"alpha function\"  description"), 6720, 1920,
      Description(), {120, 120, 6495, 1695}, SansFont(8.25));
  move(TwipsToPixels(10560), TwipsToPixels(2145));
}

}  // namespace pricemaps::ui
