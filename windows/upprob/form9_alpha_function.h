#pragma once
// The alpha-function window: the user draws alpha as a function of the price by clicking its
// nodes into the plot; "Calculate "alpha" function" splits the chain with it. Its "Draw" shows
// the resulting up probability in the up-probability window.

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

class QLineEdit;

namespace pricemaps::ui {

class Form9 : public Form {
  Q_OBJECT

 public:
  Form9(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;
  void FormUnload() override;

  void Command1Click();  // "Draw"
  void Command2Click();  // "Close"
  void Command3Click();  // "Change alpha to"
  void Command4Click();  // "Input "alpha" function"
  void Command5Click();  // "Calculate "alpha" function"
  void Picture1MouseDown(Qt::MouseButton button, float x, float y);

  PictureBox* Picture1;
  CaptionButton* Command2;
  CaptionLabel* Label1;
  CaptionButton* Command1;
  CaptionButton* Command3;
  QLineEdit* Text1;
  CaptionButton* Command4;
  CaptionButton* Command5;
  // Says why a press in the plot added no node (the node table is full); hidden otherwise.
  CaptionLabel* NodeWarning;
};

}  // namespace pricemaps::ui
