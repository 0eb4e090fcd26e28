/*
 * Builds a radio button and ties the caller's handler to its toggled signal.
 */
#include "windows/explore/option_button.h"

#include <QRadioButton>

#include "windows/common/geometry.h"

namespace pricemaps::ui {

QRadioButton* NewOptionButton(const QString& caption, QWidget* parent,
                              std::function<void()> click) {
  auto* option = new QRadioButton(caption, parent);
  option->setFont(SansFont(8.25));
  QObject::connect(option, &QRadioButton::toggled, option, [click = std::move(click)](bool on) {
    // Moving between two exclusive buttons emits toggled on both; the one going off arrives with
    // false and stops here.
    if (on) click();
  });
  return option;
}

}  // namespace pricemaps::ui
