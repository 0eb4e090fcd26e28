/*
 * Builds each control in the same way: create it under its parent, place it from its twips, apply
 * its look, then attach its handler where one is given. The parent owns the control through Qt, so
 * callers need not delete it. Signal handlers are moved into connections whose context is the
 * control itself, so they go when it does.
 */
#include "windows/common/controls.h"

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include "windows/common/geometry.h"

namespace pricemaps::ui {

namespace {

// Places a control and gives it its font and colours.
void Dress(QWidget* control, Twips place, const Look& look) {
  PlaceTwips(control, place.left, place.top, place.width, place.height);
  // An unset font or invalid colour is skipped, which leaves the control with what it inherits.
  if (look.font) control->setFont(*look.font);
  if (look.back.isValid()) SetBackColour(control, look.back);
  if (look.text.isValid()) SetTextColour(control, look.text);
}

}  // namespace

CaptionLabel* NewLabel(QWidget* parent, const QString& caption, Twips place, const Look& look) {
  auto* label = new CaptionLabel(caption, parent);
  Dress(label, place, look);
  return label;
}

QLineEdit* NewTextBox(QWidget* parent, Twips place, const Look& look, Handler change) {
  auto* box = new QLineEdit(parent);
  Dress(box, place, look);
  if (change) {
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [change = std::move(change)] { change(); });
  }
  return box;
}

CaptionButton* NewButton(QWidget* parent, const QString& caption, Twips place, const Look& look,
                         Handler click) {
  auto* button = new CaptionButton(caption, parent);
  // The face colour is left out here and goes through SetFaceColour, which also stores it for
  // painting; with the palette alone set, the style would still draw its own face.
  Dress(button, place, {.font = look.font, .text = look.text});
  if (look.back.isValid()) button->SetFaceColour(look.back);
  if (click) {
    QObject::connect(button, &QPushButton::clicked, button,
                     [click = std::move(click)] { click(); });
  }
  return button;
}

QRadioButton* NewOptionButton(QWidget* parent, const QString& caption, Twips place,
                              const Look& look, Handler click) {
  auto* option = new QRadioButton(caption, parent);
  Dress(option, place, look);
  // toggled also fires for setChecked, which clicked would miss. It fires on both changes, so
  // switching off is filtered out.
  QObject::connect(option, &QRadioButton::toggled, option, [click = std::move(click)](bool on) {
    if (on && click) click();
  });
  return option;
}

PictureBox* NewPicture(QWidget* parent, Twips place, const QColor& back,
                       PictureBox::MouseDownHandler press) {
  auto* picture = new PictureBox(parent);
  PlaceTwips(picture, place.left, place.top, place.width, place.height);
  picture->SetBackColour(back);
  if (press) picture->SetMouseDownHandler(std::move(press));
  return picture;
}

QFrame* NewFrame(QWidget* parent, Twips place, const Look& look) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Dress(frame, place, look);
  return frame;
}

}  // namespace pricemaps::ui
