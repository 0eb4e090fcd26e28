#include "windows/common/caption_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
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
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      const int inset = kBevel + kFocusGap;
      focus.rect = rect().adjusted(inset, inset, -inset, -inset);
      focus.backgroundColor = face_;
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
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
