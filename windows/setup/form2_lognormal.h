#pragma once
// The lognormal window: the target law of the price (mu, sigma, KK), its 200 cell probabilities
// plotted with the scaled density, loading the inputs of an earlier run, and "Continue", which
// builds the model and moves on to the chain parameters.

#include <QLabel>
#include <QLineEdit>

#include "model/outcome.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

class Form2 : public Form {
  Q_OBJECT

 public:
  Form2(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;
  void Text1Change();
  void Text2Change();
  void Text3Change();
  void Text4Change();
  void Command1Click();  // "Redraw"
  void Command2Click();  // "Continue"
  void Command3Click();  // "Option:load input data from file"

  // The 200 cell probabilities (yellow) and the density scaled to their peak (white).
  void DrawTargetPlot();

  CaptionLabel* Label1;
  QLineEdit* Text1;
  CaptionLabel* Label2;
  QLineEdit* Text2;
  CaptionLabel* Label3;
  QLineEdit* Text3;
  CaptionButton* Command1;
  PictureBox* Picture1;
  CaptionButton* Command3;
  QLineEdit* Text4;
  CaptionButton* Command2;
  // Red warning text for a law the model cannot use, a density that cannot be scaled, or a
  // failed load; empty otherwise.
  CaptionLabel* Label4;

 private:
  // Builds the target law from the boxes' values; on refusal shows why and returns false.
  bool BuildLaw();
  // The warning text, with the whole story as its tooltip when the text is a short form of it.
  void ShowWarning(const QString& text, const QString& detail = QString());
  // The short reason of a refusal as the warning, the whole reason as its tooltip.
  void ShowWarning(const Outcome& refused);
};

}  // namespace pricemaps::ui
