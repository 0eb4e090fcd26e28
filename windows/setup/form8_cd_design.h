#pragma once
// The graphical c/d design window: a band half-width s up to 50, set by "Change s", and the
// coefficients c(1..s) and d(1..s) clicked into two plots, one column a coefficient (the upper
// plot for c on an uneven scale, the lower one for d), and alpha. A valid click or alpha is stored
// at once; an invalid one shows a fixed warning in the message box and changes nothing. "Done"
// builds the model and moves on to the map graphs.

#include <QLineEdit>

#include "model/coefficient_press.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

class Form8 : public Form {
  Q_OBJECT

 public:
  Form8(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;
  void FormUnload() override;  // its help window goes with it
  void Text3Change();  // alpha
  void Command1Click();  // "Done"
  void Command2Click();  // "Change s"
  void Command3Click();  // "Change alpha"
  void Command4Click();  // "HELP"
  // Presses in the upper (c) and the lower (d) plot, at user coordinates.
  void Picture1MouseDown(Qt::MouseButton button, float x, float y);
  void Picture2MouseDown(Qt::MouseButton button, float x, float y);

  CaptionLabel* Label5;
  CaptionLabel* Label1;
  QLineEdit* Text1;  // s, taken by "Change s" only
  CaptionButton* Command2;
  CaptionLabel* Label8;
  CaptionLabel* Label4;
  CaptionLabel* Label10;
  CaptionLabel* Label6;
  PictureBox* Picture1;
  CaptionLabel* Label19;
  CaptionLabel* Label16;
  CaptionLabel* Label12;
  CaptionLabel* Label17;
  CaptionLabel* Label9;
  CaptionLabel* Label18;
  CaptionLabel* Label7;
  PictureBox* Picture2;
  QLineEdit* Text5;  // the column of the last press
  QLineEdit* Text4;  // the value of the last press
  CaptionLabel* Label13;
  CaptionButton* Command4;
  CaptionButton* Command1;
  CaptionLabel* Label11;
  CaptionLabel* Label2;
  CaptionLabel* Label3;  // s, under the last column
  CaptionLabel* Label14;
  QLineEdit* Text2;  // the message box
  CaptionButton* Command3;
  QLineEdit* Text3;
  CaptionLabel* Label15;

 private:
  // Shows where a press landed and what it read; on acceptance clears the message box and moves
  // the column's point in `picture`, otherwise shows the warning.
  void ShowPress(const CoefficientPress& press, PictureBox* picture);
};

}  // namespace pricemaps::ui
