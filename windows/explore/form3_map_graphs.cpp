/*
 * Lets the user pick an x-range and which of the two maps to see, and draws them on request. The
 * choices are kept in the model state m_, which Command1Click hands to the plot routines; changing
 * a choice does not redraw the picture by itself. Setting a range box from code runs its change
 * handler, which reads the number back from the text into m_, so box and state agree whether the
 * range was typed, picked with the mouse or reset.
 */
#include "windows/explore/form3_map_graphs.h"

#include <QLineEdit>
#include <QRadioButton>

#include "maps/map_evaluation.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "plots/figure_description.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "windows/common/picture_box.h"
#include "windows/common/text_box.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/upprob/form6_up_probability.h"

namespace pricemaps::ui {

namespace {


}  // namespace

Form3::Form3(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("     Graphs of functions and probabilities"));
  SetClientSizeTwips(this, 10890, 9360);
  move(TwipsToPixels(390), TwipsToPixels(675));
  SetBackColour(this, kWindowGreen);
  const Look option{.font = SansFont(8.25)};
  const Look range{.font = SansFont(9.75), .back = kPaleYellow};

  Picture1 = NewPicture(this, {120, 120, 10695, 7815}, kPlotBackground,
                        [this](Qt::MouseButton button, float x, float y) {
                          Picture1MouseDown(button, x, y);
                        });
  // Both buttons set the x-range here: the figure leaves by the keyboard alone.
  Picture1->SetFigure(QStringLiteral("map_graphs"), plots::MapGraphsReadOut,
                      PictureBox::FigureMenu::kShortcutsOnly);
  Command1 = NewButton(this, QStringLiteral("Draw \"up\" and \"down\" functions"),
                       {120, 8160, 2295, 855}, {.font = SansFont(12)}, [this] { Command1Click(); });
  Option1 = NewOptionButton(this, QStringLiteral("  Both"), {2520, 8040, 975, 375}, option,
                            [this] { Option1Click(); });
  Option2 = NewOptionButton(this, QStringLiteral("   Up"), {2520, 8400, 975, 375}, option,
                            [this] { Option2Click(); });
  Option3 = NewOptionButton(this, QStringLiteral(" Down"), {2520, 8760, 975, 375}, option,
                            [this] { Option3Click(); });
  Command4 = NewButton(this, QStringLiteral("Go back to the original min x and max x"),
                       {4200, 8040, 3495, 255}, {}, [this] { Command4Click(); });
  Label3 = NewLabel(this, QStringLiteral(" 0 <=  min x "), {3600, 8400, 1215, 375}, range);
  Text3 = NewTextBox(this, {4920, 8400, 855, 375}, {}, [this] { Text3Change(); });
  Label1 = NewLabel(this, QStringLiteral("  max  x  <= 1"), {6000, 8400, 1335, 375}, range);
  Text1 = NewTextBox(this, {7440, 8400, 855, 375}, {}, [this] { Text1Change(); });
  Label2 = NewLabel(this, QStringLiteral("  Red line - the diagonal"), {4440, 8880, 2655, 375},
                    {.font = SansFont(9.75), .back = kPlotBackground, .text = kWarningRed});
  Command3 = NewButton(this, QStringLiteral("Draw \"up\" probability"), {8640, 8040, 2175, 615},
                       {.font = SansFont(9.75)}, [this] { Command3Click(); });
  Command2 = NewButton(this, QStringLiteral("Continue"), {8640, 8760, 2175, 495},
                       {.font = SansFont(12)}, [this] { Command2Click(); });
}

// The plot gets its scale before anything is drawn, so a press on the still empty picture already
// yields user coordinates. The maps themselves appear only after Command1Click.
void Form3::FormLoad() {
  plots::SetMapGraphsScale(m_, Picture1->plot(), 0, 1);
  Text1->setText(NumberText(m_.maxX));
  Text3->setText(NumberText(m_.minX));
  Option1->setChecked(true);
}

void Form3::Command1Click() {
  Picture1->Clear();
  plots::DrawFigure(plots::kMapGraphsFigure, m_, Picture1->plot());
}

// The range goes back to 0 to 1 in m_ before the next window opens, so a range narrowed here, say
// 0.2 to 0.4, is not carried along in the state. Command3Click leaves the range as it stands.
void Form3::Command2Click() {
  m_.minX = 0;
  m_.maxX = 1;
  GoTo<Form4>();
}

void Form3::Command3Click() { registry_.Show<Form6>(); }

// Each SetBoxText runs that box's handler at once, even if the text is already "1" or "0". The
// curves on the picture stay until the next Command1Click.
void Form3::Command4Click() {
  m_.minX = 0;
  m_.maxX = 1;
  SetBoxText(Text1, QStringLiteral("1"));
  SetBoxText(Text3, QStringLiteral("0"));
}

void Form3::Option1Click() {
  m_.mapChoice = plots::kBothMaps;
  Option2->setChecked(false);
  Option3->setChecked(false);
}

void Form3::Option2Click() {
  m_.mapChoice = plots::kUpMapOnly;
  Option1->setChecked(false);
  Option3->setChecked(false);
}

void Form3::Option3Click() {
  m_.mapChoice = plots::kDownMapOnly;
  Option1->setChecked(false);
  Option2->setChecked(false);
}

// Runs on every edit, so a half-typed number is read too, and the last text read is the one that
// counts.
void Form3::Text1Change() { m_.maxX = ReadNumber(Text1->text()); }

void Form3::Text3Change() { m_.minX = ReadNumber(Text3->text()); }

void Form3::Picture1MouseDown(Qt::MouseButton button, float x, float /*y*/) {
  if (button == Qt::LeftButton) {
    // This value is soon replaced: SetBoxText runs Text3Change, which stores the number as the
    // box's text gives it. The limit used for drawing is therefore the one shown, with any
    // rounding of the text.
    m_.minX = x;
    SetBoxText(Text3, SingleNumberText(x));
  } else if (button == Qt::RightButton) {
    m_.maxX = x;
    SetBoxText(Text1, SingleNumberText(x));
  }
}

}  // namespace pricemaps::ui
