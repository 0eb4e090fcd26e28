#pragma once
// The empirical density window: the visit counts of the long runs of the price modelling window
// against the target cell probabilities, scaled to the same peak. The scale is fixed when the
// window loads; showing the window again while it is open only brings it to the front. "Draw" also
// tells in a label how well the counts fit the target law.

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

class Form5 : public Form {
  Q_OBJECT

 public:
  Form5(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;

  void Command1Click();  // "Draw"
  void Command2Click();  // "Close"
  // The fit figure: the steps counted and the total variation distance of their law from the
  // target law.
  void ShowFit();

  PictureBox* Picture1;
  CaptionButton* Command1;
  CaptionButton* Command2;
  CaptionLabel* Label1;
  CaptionLabel* Label2;  // the fit figure
};

}  // namespace pricemaps::ui
