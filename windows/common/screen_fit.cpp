#include "windows/common/screen_fit.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "windows/common/picture_box.h"

namespace pricemaps::ui {

namespace {

// The window's property that holds its shrink factor once it was fitted.
constexpr char kShrinkFactor[] = "pricemapsShrinkFactor";

int Scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

// Both edges are scaled, not the width, so that controls that touch at the design size still
// touch when shrunk.
QRect Scaled(const QRect& r, double factor) {
  const int left = Scaled(r.left(), factor);
  const int top = Scaled(r.top(), factor);
  return {left, top, Scaled(r.left() + r.width(), factor) - left,
          Scaled(r.top() + r.height(), factor) - top};
}

// A font whose size the widget was given itself (not one it takes from its parent) shrinks with
// it; inherited fonts follow their parent's.
void ShrinkFont(QWidget* widget, double factor) {
  if (!widget->testAttribute(Qt::WA_SetFont)) return;
  QFont font = widget->font();
  if (!(font.resolveMask() & QFont::SizeResolved)) return;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, Scaled(font.pixelSize(), factor)));
  }
  widget->setFont(font);
}

void ShrinkChildren(QWidget* parent, double factor) {
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;  // a dialog or a menu is a window of its own
    if (auto* picture = qobject_cast<PictureBox*>(child)) picture->ShowShrunk(factor);
    const QRect place = Scaled(child->geometry(), factor);
    ShrinkFont(child, factor);
    child->setGeometry(place);
    ShrinkChildren(child, factor);
  }
}

}  // namespace

double FitFactor(QSize window, QSize available, QMargins frame) {
  const double outerWidth = window.width() + frame.left() + frame.right();
  const double outerHeight = window.height() + frame.top() + frame.bottom();
  if (outerWidth <= 0 || outerHeight <= 0 || available.isEmpty()) return 1;
  return std::min({1.0, available.width() / outerWidth, available.height() / outerHeight});
}

double ShrinkFactorOf(const QWidget* window) {
  const QVariant factor = window->window()->property(kShrinkFactor);
  return factor.isValid() ? factor.toDouble() : 1.0;
}

void FitToArea(QWidget* window, const QRect& available) {
  if (window->property(kShrinkFactor).isValid()) return;
  const double factor = FitFactor(window->size(), available.size());
  window->setProperty(kShrinkFactor, factor);
  if (factor < 1) {
    const QSize size(Scaled(window->width(), factor), Scaled(window->height(), factor));
    ShrinkFont(window, factor);
    ShrinkChildren(window, factor);
    window->setFixedSize(size);
  }
  // A window placed by its own code is moved onto the screen if its place lies off it; others
  // are placed by the window manager, which keeps them there itself. The position of a window is
  // that of its frame.
  if (window->testAttribute(Qt::WA_Moved) && !available.isEmpty()) {
    const QMargins f = kTypicalFrame;
    const int left = available.left();
    const int top = available.top();
    const int right = left + available.width() - (window->width() + f.left() + f.right());
    const int bottom = top + available.height() - (window->height() + f.top() + f.bottom());
    window->move(std::clamp(window->x(), left, std::max(left, right)),
                 std::clamp(window->y(), top, std::max(top, bottom)));
  }
}

void FitToScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) FitToArea(window, screen->availableGeometry());
}

}  // namespace pricemaps::ui
