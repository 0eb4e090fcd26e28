#pragma once
// A push button whose caption wraps onto further lines at blanks when it is wider than the
// button, centred both ways, as the windows were designed. The caption is plain text: a run of
// blanks keeps its width (the designs use such runs to force a line break).

#include <QPushButton>

namespace pricemaps::ui {

class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pricemaps::ui
