#pragma once
// The map graphs window: the up map, the down map and the diagonal over an x-range the user can
// narrow (typed, or picked with the left and right mouse buttons), over the grid of cell
// boundaries.

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "plots/map_graphs_plot.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

class QLineEdit;
class QRadioButton;

namespace pricemaps::ui {

class Form3 : public Form {
  Q_OBJECT

 public:
  // Straight pieces of each drawn map.
  static constexpr int kPieces = plots::kMapPieces;

  Form3(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;

  void Command1Click();  // "Draw "up" and "down" functions"
  void Command2Click();  // "Continue"
  void Command3Click();  // "Draw "up" probability"
  void Command4Click();  // "Go back to the original min x and max x"
  void Option1Click();   // both maps
  void Option2Click();   // the up map
  void Option3Click();   // the down map
  void Text1Change();    // max x
  void Text3Change();    // min x
  void Picture1MouseDown(Qt::MouseButton button, float x, float y);

  PictureBox* Picture1;
  CaptionButton* Command1;
  CaptionButton* Command2;
  CaptionButton* Command3;
  CaptionButton* Command4;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  CaptionLabel* Label1;
  CaptionLabel* Label2;
  CaptionLabel* Label3;
  QLineEdit* Text1;
  QLineEdit* Text3;
};

}  // namespace pricemaps::ui
