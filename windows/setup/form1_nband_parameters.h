#pragma once
// The n-band parameters window: the band half-width s (1..13), the coefficients c(1..13) and
// d(1..13), and alpha. Every box is checked on every change and a valid value is stored at once;
// an invalid one leaves the model as it was and shows a fixed warning in the message box.

#include <QLineEdit>
#include <array>

#include "model/outcome.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/form.h"

namespace pricemaps::ui {

class Form1 : public Form {
  Q_OBJECT

 public:
  static constexpr int kBoxes = 26;  // Text2(0..12) edit c(1..13), Text2(13..25) d(1..13)

  Form1(WindowRegistry& registry, ModelState& state);

  void FormLoad() override;
  void Text1Change();             // s
  void Text2Change(int index);    // c(index + 1) or d(index - 12)
  void Text3Change();             // alpha
  void Text6Change();             // "Change all d's to"
  void Text7Change();             // "Change all c's to"
  void Command1Click();           // "Done"
  void Command2Click();           // "Larger s and graphical design of c's and d's "
  void Command3Click();           // "Change alpha to"
  void Command4Click();           // "HELP"

  // The background of a coefficient box in use (c(1..s), d(1..s)) and of one beyond s.
  static QColor InUseColour();
  static QColor NotInUseColour();

  CaptionLabel* Label5;
  CaptionLabel* Label1;
  QLineEdit* Text1;
  CaptionButton* Command2;
  CaptionLabel* Label6;
  QLineEdit* Text4;
  CaptionLabel* Label7;
  CaptionLabel* Label8;
  CaptionLabel* Label4;
  std::array<CaptionLabel*, kBoxes> Label2{};
  std::array<QLineEdit*, kBoxes> Text2{};
  CaptionLabel* Label10;
  CaptionLabel* Label9;
  QLineEdit* Text5;  // the message box
  CaptionButton* Command3;
  QLineEdit* Text3;
  CaptionLabel* Label3;
  CaptionLabel* Label11;
  QLineEdit* Text7;
  CaptionLabel* Label12;
  QLineEdit* Text6;
  CaptionButton* Command1;
  CaptionButton* Command4;

 private:
  void KeepCommonValue(Table<double, 0, kMaxS>& coefficients, double v);
  void ColourBoxes();
  // The warning of a refused value in the message box.
  void ShowWarning(const Outcome& refused);
};

}  // namespace pricemaps::ui
