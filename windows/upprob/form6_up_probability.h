#pragma once
// The up-probability window: probUp between its smallest and largest admissible values over the
// price, with three ways to change it: one alpha for every state, a "prob. up" function drawn by
// clicking its nodes into the plot, and the alpha-function window opened from here.

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

class QLineEdit;

namespace pricemaps::ui {

class Form6 : public Form {
  Q_OBJECT

 public:
  Form6(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;
  void FormUnload() override;

  // Clears this window's plot and draws the frame and the three curves, dropping the nodes
  // clicked here since the last calculation. The alpha-function window draws here too.
  void DrawUpProbabilityPlot();

  void Command1Click();  // "Draw"
  void Command2Click();  // "Close"
  void Command3Click();  // "Change alpha to"
  void Command4Click();  // "Input "prob. up" function"
  void Command5Click();  // "Calculate "prob. up" function"
  void Command6Click();  // "alpha funct. design"
  void Picture1MouseDown(Qt::MouseButton button, float x, float y);

  PictureBox* Picture1;
  CaptionButton* Command3;
  QLineEdit* Text1;
  CaptionLabel* Label1;
  CaptionButton* Command1;
  CaptionLabel* Label2;
  CaptionButton* Command2;
  CaptionButton* Command6;
  CaptionButton* Command4;
  CaptionButton* Command5;
  // Says why a press in the plot added no node (the node table is full); hidden otherwise.
  CaptionLabel* NodeWarning;

 private:
  // The up probability and its bounds have been drawn: the read-out tells them from then on.
  bool curvesDrawn_ = false;
};

}  // namespace pricemaps::ui
