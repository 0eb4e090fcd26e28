#include "windows/setup/form11_help.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>

#include "windows/common/geometry.h"
#include "plots/palette.h"

namespace pricemaps::ui {

namespace {

const QColor kPictureCream{255, 255, 206};
const QColor kHelpGreen{0, 99, 0};
constexpr int kPictureWidth = 872;
constexpr int kPictureHeight = 207;
constexpr int kMargin = 4;

QFont HelpFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
  font.setStyleHint(QFont::Serif);
  font.setBold(true);
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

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

QImage Form11::HelpPicture() {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(kPictureCream);
  const QStringList lines = PictureLines();

  // The largest type at which every line fits the width and all lines fit the height.
  int size = 20;
  for (; size > 6; --size) {
    const QFontMetrics metrics(HelpFont(size));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest <= kPictureWidth - 2 * kMargin &&
        metrics.height() * lines.size() <= kPictureHeight - kMargin) {
      break;
    }
  }
  QPainter painter(&picture);
  painter.setFont(HelpFont(size));
  painter.setPen(kHelpGreen);
  const QFontMetrics metrics(painter.font());
  const int spare = kPictureHeight - metrics.height() * static_cast<int>(lines.size());
  const int step = metrics.height() + spare / static_cast<int>(lines.size());
  int y = spare % static_cast<int>(lines.size()) / 2 + metrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(kMargin, y, line);
    y += step;
  }
  return picture;
}

Form11::Form11(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("HELP"));
  SetClientSizeTwips(this, 13200, 4170);
  SetBackColour(this, kWindowGreen);
  Picture1 = new PictureBox(this);
  PlaceTwips(Picture1, 0, 0, 13215, 4215);
  Picture1->SetBackColour(kPaleYellow);
  Picture1->DrawPicture(HelpPicture());
}

}  // namespace pricemaps::ui
