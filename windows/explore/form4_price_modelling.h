#pragma once
// The price modelling window: draws simulated price paths over the step number, continues the
// last path, saves a run to the run data file and counts visits for the empirical density.

#include "model/outcome.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

class QFrame;
class QLineEdit;
class QRadioButton;

namespace pricemaps::ui {


class Form4 : public Form {
  Q_OBJECT

 public:
  // Steps counted by one press of "Empirical density".
  static constexpr int kEmpiricalSteps = 300000;

  Form4(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;

  void Command1Click();  // "Draw"
  void Command2Click();  // "Continue drawing"
  void Command3Click();  // "Start again from the beginning"
  void Command4Click();  // "Save"
  void Command5Click();  // "Clear image"
  void Command6Click();  // "Empirical density"
  void Option1Click();   // "one color ?"
  void Option2Click();   // "more colors ?"
  void Text1Change();    // initial value
  void Text2Change();    // number of iterations
  void Text3Change();    // number of saved steps
  void Text4Change();    // file name


  PictureBox* Picture1;
  CaptionLabel* Label1;
  CaptionLabel* Label2;
  CaptionLabel* Label3;
  CaptionLabel* Label4;
  CaptionLabel* Label5;
  CaptionLabel* Label6;
  QLineEdit* Text1;
  QLineEdit* Text2;
  QLineEdit* Text3;
  QLineEdit* Text4;
  QRadioButton* Option1;
  QRadioButton* Option2;
  CaptionButton* Command1;
  CaptionButton* Command2;
  CaptionButton* Command3;
  CaptionButton* Command4;
  CaptionButton* Command5;
  CaptionButton* Command6;
  QFrame* Frame1;
  // Says why a "Save" wrote nothing. "Saved" fits in Label6, a reason does not: this text stands
  // in the free space right of the save controls and is cleared wherever "Saved" is.
  CaptionLabel* SaveProblem;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetPlotScale();
  void ClearSaved();
  // Steps the random map from the point of `startPrice`, drawing the path in `colour` from step
  // number 1, and leaves the last price reached in currentValue (0 when no step was taken).
  void DrawPath(double startPrice, int colour);
  // Shows why a save wrote nothing.
  void ShowSaveProblem(const Outcome& refused);
  void ShowStartWarning(double startPrice);
};

}  // namespace pricemaps::ui
