#pragma once
// The help window of the n-band parameters window: a fixed picture of eight lines of text.

#include <QImage>
#include <QStringList>

#include "windows/common/help_window.h"

namespace pricemaps::ui {

class Form11 : public HelpWindow {
  Q_OBJECT

 public:
  Form11(WindowRegistry& registry, ModelState& state);

  // The paragraphs of the picture, top to bottom; each fits the width on one line (the seventh
  // help line is given as two).
  static QStringList PictureLines();
  // The help picture: 872 × 207 pixels, dark green bold serif text on pale cream.
  static QImage HelpPicture();
};

}  // namespace pricemaps::ui
