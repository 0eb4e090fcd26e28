/*
 * Turns an empty form into a fixed-text window by setting its title, size and background, then
 * hands back the single label so that the caller can keep the pointer.
 */
#include "windows/upprob/description_window.h"

#include "windows/common/geometry.h"

namespace pricemaps::ui {

CaptionLabel* BuildDescriptionWindow(Form& form, const QString& title, int widthTwips,
                                     int heightTwips, const QString& text, Twips place,
                                     std::optional<QFont> font) {
  form.setWindowTitle(title);
  SetClientSizeTwips(&form, widthTwips, heightTwips);
  SetBackColour(&form, kDescriptionGreen);
  return NewLabel(&form, text, place, {.font = std::move(font), .back = kDescriptionYellow});
}

}  // namespace pricemaps::ui
