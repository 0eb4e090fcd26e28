#pragma once
// Window geometry in twips (15 twips = 1 logical pixel) and the fonts of the windows.

#include <QFont>
#include <QString>

class QColor;
class QWidget;

namespace pricemaps::ui {

// Twips to logical pixels, rounded to the nearest pixel. Qt scales logical pixels on
// high-density screens.
int TwipsToPixels(int twips);

// Places a control at left, top with width × height, all in twips, relative to its parent.
// Right and bottom edges are rounded like the left and top ones, so controls that touch in twips
// touch on the screen.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);

// Gives a window a client area of width × height twips (fixed size).
void SetClientSizeTwips(QWidget* window, int width, int height);

// "MS Sans Serif" at the given point size, bold unless said otherwise; falls back to a font of
// similar width ("Liberation Sans", then any sans-serif) where it is not installed.
QFont SansFont(double points, bool bold = true);

// Sets a widget's background (and optionally text) colour through its palette: the roles that
// windows, labels, text boxes and buttons paint their faces and texts with.
void SetBackColour(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);

}  // namespace pricemaps::ui
