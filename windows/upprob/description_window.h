#pragma once
// The static description windows of the two drawing windows: one yellow label of text on a dark
// green window, shown by their input buttons.

#include <QString>

#include "windows/common/caption_label.h"
#include "windows/common/controls.h"
#include "windows/common/form.h"

namespace pricemaps::ui {

// The dark green of the description windows.
inline const QColor kDescriptionGreen{0, 128, 0};
// The yellow of their text label.
inline const QColor kDescriptionYellow{255, 255, 0};

// Gives `form` its caption, client size (twips) and dark green background, and returns its one
// label: `text` on yellow at `place`, in `font` (the window's when none is given).
CaptionLabel* BuildDescriptionWindow(Form& form, const QString& title, int widthTwips,
                                     int heightTwips, const QString& text, Twips place,
                                     std::optional<QFont> font);

}  // namespace pricemaps::ui
