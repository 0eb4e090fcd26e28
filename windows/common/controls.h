#pragma once
// The makers of the windows' controls. Each takes the parent, the caption where the control has
// one, its rectangle in twips, its look and the handler of its event, so that a window's
// constructor reads as its table of controls, one line a control:
//
//   Command1 = NewButton(this, "Redraw", {7080, 120, 1815, 615}, {.font = SansFont(12)},
//                        [this] { Command1Click(); });
//
// The handlers only forward to the window's member functions, which hold the behaviour.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/picture_box.h"

class QFrame;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace pricemaps::ui {

// A control's place and size in twips, relative to its parent.
struct Twips {
  int left, top, width, height;
};

// How a control looks: its font (the window's when none is given), the colour of its face and
// the colour of its text (the system's where a colour is left invalid). A face colour is shown
// flat, exactly as given.
struct Look {
  std::optional<QFont> font = std::nullopt;
  QColor back = QColor();
  QColor text = QColor();
};

using Handler = std::function<void()>;

// n blanks: the captions are laid out with runs of blanks, as they were typed.
inline QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

CaptionLabel* NewLabel(QWidget* parent, const QString& caption, Twips place, const Look& look = {});

// A text box; `change` runs on every change of its text, typed or set by the program.
QLineEdit* NewTextBox(QWidget* parent, Twips place, const Look& look = {}, Handler change = {});

CaptionButton* NewButton(QWidget* parent, const QString& caption, Twips place, const Look& look,
                         Handler click);

// An option button whose `click` runs whenever it is switched on, by the user or by the program
// (load handlers rely on that), and never when it is switched off.
QRadioButton* NewOptionButton(QWidget* parent, const QString& caption, Twips place,
                              const Look& look, Handler click);

// A picture on background `back`; `press` receives the mouse presses in it, if given.
PictureBox* NewPicture(QWidget* parent, Twips place, const QColor& back,
                       PictureBox::MouseDownHandler press = {});

// A frame without a caption: an etched box around the controls it holds.
QFrame* NewFrame(QWidget* parent, Twips place, const Look& look);

}  // namespace pricemaps::ui
