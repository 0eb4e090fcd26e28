#pragma once
// The help window of the graphical c/d design window: a fixed picture of its paragraphs.

#include <QImage>
#include <QStringList>

#include "windows/common/help_window.h"

namespace pricemaps::ui {

class Form12 : public HelpWindow {
  Q_OBJECT

 public:
  Form12(WindowRegistry& registry, ModelState& state);

  // The paragraphs of the picture, top to bottom (the sixth is an empty line); each wraps at the
  // picture's width.
  static QStringList PictureParagraphs();
  // The help picture: 873 × 260 pixels, dark green bold serif text on pale cream.
  static QImage HelpPicture();
};

}  // namespace pricemaps::ui
