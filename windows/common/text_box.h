#pragma once
// Setting a text box's text from code. The box's change handler (connected to textChanged) runs
// at once, nested, as when the user types; it runs even when the new text equals the old one, so
// a handler that refills its boxes always sees every box's own check run again.

#include <QString>

class QLineEdit;

namespace pricemaps::ui {

void SetBoxText(QLineEdit* box, const QString& text);

}  // namespace pricemaps::ui
