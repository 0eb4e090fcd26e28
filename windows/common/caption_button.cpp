#include "windows/common/caption_button.h"

#include <QStyleOptionButton>
#include <QPen>
#include <QStylePainter>
#include <qdrawutil.h>

#include "windows/common/geometry.h"

namespace pricemaps::ui {

namespace {
// Width of the flat face's bevel, and the gap between it and the focus frame.
constexpr int kBevel = 2;
constexpr int kFocusGap = 2;
}  // namespace

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CaptionButton::SetFaceColour(const QColor& colour) {
  face_ = colour;
  SetBackColour(this, colour);
  update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  const bool sunken = isDown() || isChecked();

  if (face_.isValid()) {
    qDrawWinButton(&painter, rect(), palette(), sunken, nullptr);
    painter.fillRect(rect().adjusted(kBevel, kBevel, -kBevel, -kBevel), face_);
    // A dotted frame in the caption's colour, shown like the style shows its own: while the
    // focus is on the button and came there by the keyboard.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
      const int inset = kBevel + kFocusGap;
      painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
  } else {
    painter.drawControl(QStyle::CE_PushButton, option);
  }

  // The caption area the style leaves inside the bevel, shifted while the button is pressed: by
  // the style's own shift, or by a pixel down and right on a flat face.
  QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (sunken && face_.isValid()) {
    area.translate(1, 1);
  } else if (sunken) {
    area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                       QPalette::ButtonText);
}

}  // namespace pricemaps::ui
