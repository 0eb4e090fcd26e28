#pragma once
// The help window of the n-band parameters window: a fixed picture of eight lines of text.

#include <QImage>
#include <QStringList>

#include "windows/common/form.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

class Form11 : public Form {
  Q_OBJECT

 public:
  Form11(WindowRegistry& registry, ModelState& state);

  // The paragraphs of the picture, top to bottom; each fits the width on one line (the seventh
  // help line is given as two).
  static QStringList PictureLines();
  // The help picture: 872 × 207 pixels, dark green bold serif text on pale cream.
  static QImage HelpPicture();

  PictureBox* Picture1;
};

}  // namespace pricemaps::ui
