#pragma once
// A push button whose caption wraps onto further lines at blanks when it is wider than the
// button, centred both ways, as the windows were designed. The caption is plain text: a run of
// blanks keeps its width (the designs use such runs to force a line break).
//
// A button with a face colour of its own shows that colour flat, exactly as given, inside a
// simple bevel that sinks while the button is pressed, with a focus frame while it has the focus;
// the style's own button face (often a gradient) would shade the colour away. Without a face
// colour the style draws the button.

#include <QColor>
#include <QPushButton>

namespace pricemaps::ui {

class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

  // Gives the button its own face colour (also its palette's button colour).
  void SetFaceColour(const QColor& colour);
  // The face colour given, or an invalid colour when the style draws the face.
  QColor FaceColour() const { return face_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor face_;
};

}  // namespace pricemaps::ui
