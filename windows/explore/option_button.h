#pragma once
// An option button as the map graphs and price modelling windows use it: its caption in 8.25 pt
// bold, and a click handler that runs whenever the button is switched on, by the user or by the
// program (the load handlers rely on that), and never when it is switched off.

#include <QString>
#include <functional>

class QRadioButton;
class QWidget;

namespace pricemaps::ui {

QRadioButton* NewOptionButton(const QString& caption, QWidget* parent, std::function<void()> click);

}  // namespace pricemaps::ui
