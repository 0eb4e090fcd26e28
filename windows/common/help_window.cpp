/*
 * Draws the help paragraphs into one image and shows it in a picture box laid over a fixed-size
 * green window, all within the constructor.
 */
#include "windows/common/help_window.h"

#include "plots/palette.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/text_picture.h"

namespace pricemaps::ui {

namespace {
const QColor kPictureCream{255, 255, 206};
const QColor kHelpGreen{0, 99, 0};
}  // namespace

QImage HelpWindow::HelpPicture(const QStringList& paragraphs, QSize size) {
  return DrawTextPicture({paragraphs, size, kPictureCream, kHelpGreen});
}

HelpWindow::HelpWindow(WindowRegistry& registry, ModelState& state, const QStringList& paragraphs,
                       QSize pictureSize)
    : Form(registry, state) {
  setWindowTitle(QStringLiteral("HELP"));
  SetClientSizeTwips(this, 13200, 4170);
  SetBackColour(this, kWindowGreen);
  // 13215 × 4215 twips make 881 × 281 pixels against a client area of 880 × 278, so no green strip
  // shows at the right or bottom.
  Picture1 = NewPicture(this, {0, 0, 13215, 4215}, kPaleYellow);
  Picture1->DrawPicture(HelpPicture(paragraphs, pictureSize));
}

}  // namespace pricemaps::ui
