#pragma once
// Window geometry in twips (15 twips = 1 logical pixel) and the fonts of the windows.

#include <QFont>
#include <QString>

class QWidget;

namespace pricemaps::ui {

int TwipsToPixels(int twips);

// Places a control at left, top with width × height, all in twips, relative to its parent.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// Gives a window a client area of width × height twips (fixed size).
void SetClientSizeTwips(QWidget* window, int width, int height);

// "MS Sans Serif" at the given point size, bold unless said otherwise; falls back to a font of
// similar width ("Liberation Sans", then any sans-serif) where it is not installed.
QFont SansFont(double points, bool bold = true);

// Sets a widget's background (and optionally text) colour through its palette.
void SetBackColour(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);

}  // namespace pricemaps::ui
