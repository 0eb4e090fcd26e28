#pragma once
// Windows that fit the screen. Every window is laid out at its design size in logical pixels;
// where that window, with the frame the window manager puts around it, is larger than the
// available area of its screen (a display scale of 2 on a 1920 x 1080 screen leaves 960 x 540
// logical pixels), the whole window is shrunk by one factor: the places and sizes of its controls,
// their fonts and its pictures alike, so that every control can be reached. A window that fits
// keeps its design size.
//
// A shrunk picture keeps drawing at its design size (its plot is only shown smaller), so its
// figures, saved files and presses keep the user coordinates they have at the design size.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace pricemaps::ui {

// The frame a window manager typically adds around a window: borders and a title bar, in
// logical pixels. A window is fitted before it is first shown, when its own frame is not known.
inline constexpr QMargins kTypicalFrame{8, 31, 8, 8};

// The factor (at most 1) by which a window of client size `window` must shrink for it and its
// frame to lie within `available`; 1 when it fits.
double FitFactor(QSize window, QSize available, QMargins frame = kTypicalFrame);

// The factor the window was shrunk by; 1 for a window at its design size.
double ShrinkFactorOf(const QWidget* window);

// Shrinks a window laid out at its design size to fit `available`, and moves a window that its
// code placed itself, shrunk or not, as far as it takes to lie within it. A window is fitted
// once: a second call changes nothing.
void FitToArea(QWidget* window, const QRect& available);

// FitToArea over the available area of the window's screen.
void FitToScreen(QWidget* window);

}  // namespace pricemaps::ui
