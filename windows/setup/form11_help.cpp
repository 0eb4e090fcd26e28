/*
 * Hands one fixed text and one fixed size to HelpWindow by two routes: the constructor for the
 * window and the static HelpPicture for the image alone.
 */
#include "windows/setup/form11_help.h"

#include "windows/common/text_picture.h"

namespace pricemaps::ui {

namespace {
const QSize kForm11PictureSize{872, 207};
}  // namespace

// The limits 1 and 13 are plain text here, so a change to the range the parameters window takes
// must be repeated by hand.
QStringList Form11::PictureLines() {
  return {
      QStringLiteral("To change s to  larger than 13 and continue click  command  \"Larger s....\""),
      QStringLiteral("Possibilities:"),
      QStringLiteral("Change s to any value between 1 and 13;"),
      QStringLiteral("Change any value of  parameters c and d , their role and restrictions on them "
                     "are given in yellow windows;"),
      QStringLiteral("One can also change all c values or all d values using windows at the bottom."),
      QStringLiteral("Any incorrect input will not be accepted, a warning will show in the largest "
                     "white window."),
      QStringLiteral("Change value of alpha coefficient (if the alpha or probability \"up\" was "
                     "changed graphically before, the use of"),
      QStringLiteral("this option will erase these functions)."),
      QStringLiteral("To go to the next screen click \"Done\"."),
  };
}

// The HelpWindow qualifier is needed: this function hides the base one of the same name.
QImage Form11::HelpPicture() { return HelpWindow::HelpPicture(PictureLines(), kForm11PictureSize); }

Form11::Form11(WindowRegistry& registry, ModelState& state)
    : HelpWindow(registry, state, PictureLines(), kForm11PictureSize) {}

}  // namespace pricemaps::ui
