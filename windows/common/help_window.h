#pragma once
// A help window of the set-up windows: caption "HELP", a green window of the same size for every
// help, and one pale yellow picture box filling it that shows a fixed picture of text, dark green
// bold serif on pale cream, the paragraphs wrapped at the picture's width.

#include <QImage>
#include <QSize>
#include <QStringList>

#include "windows/common/form.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

class HelpWindow : public Form {
  Q_OBJECT

 public:
  // The picture of `paragraphs` at `size` pixels.
  static QImage HelpPicture(const QStringList& paragraphs, QSize size);

  PictureBox* Picture1;

 protected:
  HelpWindow(WindowRegistry& registry, ModelState& state, const QStringList& paragraphs,
             QSize pictureSize);
};

}  // namespace pricemaps::ui
