/*
 * Turns off QLabel's rich-text detection and its spacing, so captions show literally from the
 * corner.
 */
#include "windows/common/caption_label.h"

namespace pricemaps::ui {

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
  setText(caption);
}

}  // namespace pricemaps::ui
