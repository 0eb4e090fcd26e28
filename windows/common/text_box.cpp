#include "windows/common/text_box.h"

#include <QLineEdit>

namespace pricemaps::ui {

void SetBoxText(QLineEdit* box, const QString& text) {
  if (box->text() == text) {
    emit box->textChanged(text);  // Qt stays silent on an unchanged text
  } else {
    box->setText(text);
  }
}

}  // namespace pricemaps::ui
