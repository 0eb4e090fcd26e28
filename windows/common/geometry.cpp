#include "windows/common/geometry.h"

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace pricemaps::ui {

namespace {
constexpr double kTwipsPerPixel = 15.0;
}

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  widget->setGeometry(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

void SetClientSizeTwips(QWidget* window, int width, int height) {
  window->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

QFont SansFont(double points, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

namespace {

// The palette role a widget paints its face with: text boxes their base, buttons their button
// face, everything else (windows, labels, pictures) its window colour. Only that role is set, so a
// window's colour does not leak into the text boxes and buttons it holds.
QPalette::ColorRole FaceRole(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget)) return QPalette::Base;
  if (qobject_cast<const QAbstractButton*>(widget)) return QPalette::Button;
  return QPalette::Window;
}

QPalette::ColorRole TextRole(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget)) return QPalette::Text;
  if (qobject_cast<const QAbstractButton*>(widget)) return QPalette::ButtonText;
  return QPalette::WindowText;
}

void SetRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, role, colour);
  }
  widget->setPalette(palette);
}

}  // namespace

void SetBackColour(QWidget* widget, const QColor& colour) {
  const QPalette::ColorRole role = FaceRole(widget);
  SetRole(widget, role, colour);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  SetRole(widget, TextRole(widget), colour);
}

}  // namespace pricemaps::ui
