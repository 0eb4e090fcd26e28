/*
 * Shows fixed instructions for drawing the up probability, built by BuildDescriptionWindow with no
 * font of its own, so that the label takes the window's.
 */
#include "windows/upprob/form7_up_probability_description.h"

#include "windows/upprob/description_window.h"

namespace pricemaps::ui {

// The text has no line breaks; the run of blanks before "When done" is part of the string and sets
// that sentence apart. Trimming it would change the layout of the label.
QString Form7::Description() {
  return QStringLiteral(
      " You can graphically input a piecewise linear \"probability up\" function. "
      "Click the mouse where you want the nodes of the function to be. Make sure "
      "that for each consecutive click the x value  increases. Make sure that your "
      "function stays between the red lines of maximal and minimal probability up.   "
      "               When done click  the \"Calculate \"prob. up\" function\" button.  "
      "Otherwise your work will be lost. You can return to the original probability "
      "up by clicking any \"Change alpha to\" button.");
}

Form7::Form7(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  Label1 = BuildDescriptionWindow(*this, QStringLiteral("Input \"probability up\"  description"),
                                  4710, 1995, Description(), {120, 120, 4455, 1815}, std::nullopt);
}

}  // namespace pricemaps::ui
