/*
 * Supplies the paragraphs and the pixel size from which HelpWindow makes both the window and the
 * standalone image, so an edit to either reaches both.
 */
#include "windows/setup/form12_help.h"

#include "windows/common/text_picture.h"

namespace pricemaps::ui {

namespace {
// Fixed rather than measured from the text: a longer paragraph can wrap onto one more row, and all
// rows must still fit in the 260 pixels of height.
const QSize kForm12PictureSize{873, 260};
}  // namespace

QStringList Form12::PictureParagraphs() {
  return {
      QStringLiteral("Possibilities:"),
      QStringLiteral("To change s to any value between 1 and 50. Click \"Change s\" for the change to "
                     "take effect."),
      QStringLiteral("To graphically set the values of the parameters c and d . Their role and the "
                     "restriction on them are given in yellow windows. Incorrect input will not be "
                     "accepted. A warning will show in the white window at the bottom."),
      QStringLiteral("The top blue window is used to choose c parameters: The vertical scale is from "
                     "0 to 1 and is UNEVEN. The bottom half corresponds to values between 0 and 0.1."),
      QStringLiteral("The lower blue window is used to choose parameters d. Values of graphically "
                     "chosen parameters c or d show in small white windows on the right."),
      QString(),
      QStringLiteral("Change value of alpha coefficient (if the alpha or probability \"up\" was "
                     "changed graphically before, the use of this option will erase these "
                     "functions)."),
      QStringLiteral("To go to the next screen click \"Done\"."),
  };
}

QImage Form12::HelpPicture() { return HelpWindow::HelpPicture(PictureParagraphs(), kForm12PictureSize); }

// PictureParagraphs is called before the base class is constructed, which works because it is
// static and uses no member; keep it so.
Form12::Form12(WindowRegistry& registry, ModelState& state)
    : HelpWindow(registry, state, PictureParagraphs(), kForm12PictureSize) {}

}  // namespace pricemaps::ui
