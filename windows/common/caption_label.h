#pragma once
// A label as the windows use it: plain text from the top left, wrapping at blanks onto further
// lines when the caption is wider than the label, a run of blanks keeping its width.

#include <QLabel>

namespace pricemaps::ui {

class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CaptionLabel(const QString& caption, QWidget* parent = nullptr);
};

}  // namespace pricemaps::ui
