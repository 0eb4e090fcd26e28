/*
 * Lays out the design window and turns its clicks and typed numbers into changes of the shared
 * model m_. Presses in either plot go through the model's press functions, which take m_ and hand
 * back a result; ShowPress then puts that result on screen without touching m_ itself. Typed alpha
 * and s are checked before the window accepts them, and refusals share one message box, Text2. The
 * maps are not rebuilt after each edit: that waits for "Done", which calls RebuildModel before it
 * opens the map graphs.
 */
#include "windows/setup/form8_cd_design.h"

#include "maps/rebuild_model.h"
#include "model/band_half_width_change.h"
#include "model/input_rules.h"
#include "model/uniform_alpha.h"
#include "plots/coefficient_plots.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form12_help.h"
#include "windows/setup/form1_nband_parameters.h"

namespace pricemaps::ui {

// Positions are in twips as left, top, width, height. Order of creation matters, because Qt stacks
// later siblings on top and some labels overlap: Label5 spans 0 to 9135 across and Label1 starts
// at 7680 in the same row, so Label1 must come after it to be seen. Label4 and Label10 likewise
// cover the lower part of Label8.
Form8::Form8(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("Graphical design of the parameters c and d"));
  SetClientSizeTwips(this, 11400, 7635);
  SetBackColour(this, kWindowGreen);
  const Look pale{.back = kPaleYellow};
  const Look pale975{.font = SansFont(9.75), .back = kPaleYellow};
  const Look pale12{.font = SansFont(12), .back = kPaleYellow};
  // The axis labels: small, on the window's own green. The height labels left of the plots end
  // one pixel short of them and stand against them, so that none covers the plots' first pixel
  // column (the border at column 0) whatever the font's width.
  const Look axis{.font = SansFont(8.25), .back = kWindowGreen};
  const Look plotName{.font = SansFont(13.5), .back = kWindowGreen};
  const Look white{.back = QColor(255, 255, 255)};
  const Look bold825{.font = SansFont(8.25)};
  const Look bold975{.font = SansFont(9.75)};
  const auto pressC = [this](Qt::MouseButton b, float x, float y) { Picture1MouseDown(b, x, y); };
  const auto pressD = [this](Qt::MouseButton b, float x, float y) { Picture2MouseDown(b, x, y); };

  Label5 = NewLabel(this, QStringLiteral("    n=2s+1 <= NN   The fraction  s/NN is the maximal "
                                         "proportional increase/decrease of the stock price"),
                    {0, 120, 9135, 375}, pale);
  Label1 = NewLabel(this, QStringLiteral("   0 < s <= 50"), {7680, 120, 1455, 375}, pale975);
  Text1 = NewTextBox(this, {9240, 120, 855, 375});
  Command2 = NewButton(this, QStringLiteral("Change s"), {10200, 120, 1095, 855}, bold975,
                       [this] { Command2Click(); });
  Label8 = NewLabel(this, QStringLiteral("    c's and d's are technical parameters, small "
                                         "correspond to stable market conditions, large "
                                         "correspond to volatile conditions"),
                    {0, 600, 9135, 375}, pale);
  Label4 = NewLabel(this, Blanks(19) + QStringLiteral("c1 + c2 + ..... + c_s < 1"),
                    {0, 840, 4335, 375}, pale975);
  Label10 = NewLabel(this, Blanks(33) + QStringLiteral("0 < d_i < 1"), {4320, 840, 4815, 375},
                     pale975);
  Label6 = NewLabel(this, QStringLiteral("1"), {225, 1320, 255, 255}, axis);
  Picture1 = NewPicture(this, {480, 1320, 9015, 2295}, kPlotBackground, pressC);
  // The read-out takes m_ at the moment it is called, so it follows later changes of c and s
  // without being set again.
  Picture1->SetFigure(QStringLiteral("c_coefficients"),
                      [this](const plots::Plot& plot, const plots::PointerPoint& p) {
                        return plots::CCoefficientReadOut(m_, plot, p);
                      },
                      PictureBox::FigureMenu::kOnRightButton);
  Label19 = NewLabel(this, QStringLiteral("<-------"), {9600, 1560, 735, 375}, pale975);
  Label16 = NewLabel(this, QStringLiteral("Uneven   scale      !!!"), {10320, 1560, 975, 1095},
                     pale12);
  Label12 = NewLabel(this, QStringLiteral("  c's"), {9600, 2040, 495, 975}, plotName);
  // Marks the uneven scale: 0.1 stands about halfway down the plot, whose ends are labelled 1 and
  // 0. Its box is wider than its neighbours', yet it ends at the same edge, 105 + 375 = 480, where
  // the plot begins.
  Label17 = NewLabel(this, QStringLiteral("0.1"), {105, 2400, 375, 255}, axis);
  Label9 = NewLabel(this, QStringLiteral("0"), {225, 3360, 255, 255}, axis);
  Label18 = NewLabel(this, QStringLiteral(" clicked values"), {9600, 3360, 1695, 375}, pale975);
  Label7 = NewLabel(this, QStringLiteral("1"), {225, 3720, 255, 255}, axis);
  Picture2 = NewPicture(this, {480, 3720, 9015, 2295}, kPlotBackground, pressD);
  Picture2->SetFigure(QStringLiteral("d_coefficients"),
                      [this](const plots::Plot& plot, const plots::PointerPoint& p) {
                        return plots::DCoefficientReadOut(m_, plot, p);
                      },
                      PictureBox::FigureMenu::kOnRightButton);
  // Text5 and Text4 serve both plots, so they show the latest press in either one. This class does
  // not read them back.
  Text5 = NewTextBox(this, {9720, 3840, 495, 375}, white);
  Text4 = NewTextBox(this, {10320, 3840, 975, 375}, white);
  Label13 = NewLabel(this, QStringLiteral("  d's"), {9600, 4440, 495, 975}, plotName);
  Command4 = NewButton(this, QStringLiteral("HELP"), {10440, 5040, 735, 375}, bold825,
                       [this] { Command4Click(); });
  Command1 = NewButton(this, QStringLiteral("Done"), {10320, 5520, 975, 1695}, bold975,
                       [this] { Command1Click(); });
  Label11 = NewLabel(this, QStringLiteral("0"), {225, 5760, 255, 255}, axis);
  Label2 = NewLabel(this, QStringLiteral("1"), {480, 6120, 375, 255}, axis);
  // Left empty here because its text is s, which FormLoad and a successful "Change s" fill in.
  Label3 = NewLabel(this, QString(), {9120, 6120, 375, 255}, axis);
  for (QLabel* height : {Label6, Label17, Label9, Label7, Label11}) {
    height->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  Label14 = NewLabel(this,
                     QStringLiteral("Random map parameter  0 <= alpha <= 1 ,") + Blanks(44) +
                         QStringLiteral("smaller alpha : the map more probable to go UP,") +
                         Blanks(24) +
                         QStringLiteral("larger alpha : the map more probable to go DOWN"),
                     {960, 6240, 4455, 735}, pale);
  Text2 = NewTextBox(this, {5640, 6600, 4335, 735}, {.font = SansFont(12), .text = kWarningRed});
  Text2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text2->setReadOnly(true);  // it only shows the warnings
  Command3 = NewButton(this, QStringLiteral("Change alpha"), {840, 7080, 1815, 495}, bold975,
                       [this] { Command3Click(); });
  Text3 = NewTextBox(this, {2760, 7080, 855, 375}, white, [this] { Text3Change(); });
  Label15 = NewLabel(this, QStringLiteral(" 0 < alpha < 1"), {3720, 7080, 1575, 375}, pale975);
}

void Form8::FormLoad() {
  SetBoxText(Text1, NumberText(m_.s));
  SetBoxText(Text3, NumberText(m_.alpha));
  Label3->setText(NumberText(m_.s));
  plots::DrawCoefficientPlots(m_, Picture1->plot(), Picture2->plot());
}

void Form8::FormUnload() { registry_.Close<Form12>(); }

// Clearing the message first means an accepted entry leaves no old warning behind. A refused entry
// stays in the box while m_.alpha keeps the last accepted value: after 0.3 is accepted, a refused
// number leaves the model at 0.3.
void Form8::Text3Change() {
  Text2->setText(QString());
  const double v = ReadNumber(Text3->text());
  if (const Outcome checked = CheckAlpha(v); checked) {
    m_.alpha = v;
  } else {
    Text2->setText(QString::fromStdString(checked.shortReason));
  }
}

// The rebuild comes first so that Form3 opens on a model that already holds the edits made here.
void Form8::Command1Click() {
  RebuildModel(m_);
  registry_.Close<Form1>();
  GoTo<Form3>();
}

void Form8::Command2Click() {
  Text2->setText(QString());
  const Outcome changed = ChangeS(m_, ReadNumber(Text1->text()));
  // A refusal returns before the label and the plots are touched, so they go on showing the s and
  // the coefficients they showed before.
  if (!changed) {
    Text2->setText(QString::fromStdString(changed.shortReason));
    return;
  }
  Label3->setText(NumberText(m_.s));
  // Both plots depend on s, since each has one column per coefficient, so both are emptied and
  // drawn anew; without the clearing, old points would remain under the new ones.
  Picture1->Clear();
  Picture2->Clear();
  plots::DrawCoefficientPlots(m_, Picture1->plot(), Picture2->plot());
}

// Works from m_.alpha and not from the text in Text3, so after a refused entry it uses the last
// accepted alpha.
void Form8::Command3Click() {
  CopyAlphaToAlphaFunction(m_);
}

void Form8::Command4Click() { registry_.Show<Form12>(); }

void Form8::Picture1MouseDown(Qt::MouseButton button, float x, float y) {
  // The right button is left to the figure menu that the constructor attaches to the plot.
  if (button != Qt::LeftButton) return;
  // A press that addresses no slot of c (the right margin with s = 50) is not a press at all.
  if (const std::optional<CoefficientPress> press = PressCPlot(m_, x, y)) ShowPress(*press, Picture1);
}

void Form8::Picture2MouseDown(Qt::MouseButton button, float x, float y) {
  if (button != Qt::LeftButton) return;
  if (const std::optional<CoefficientPress> press = PressDPlot(m_, x, y)) ShowPress(*press, Picture2);
}

// Runs after the press function has dealt with m_. Column and value are shown for refused presses
// too, so the user can see what the warning is about.
void Form8::ShowPress(const CoefficientPress& press, PictureBox* picture) {
  // The value read from the press to the seven digits that the press's own position holds.
  Text4->setText(SingleNumberText(static_cast<float>(press.value)));
  Text5->setText(NumberText(press.column));
  // A text longer than its box shows from its start: the sign of a refused negative value, not
  // its last digits.
  Text4->setCursorPosition(0);
  Text5->setCursorPosition(0);
  if (!press.accepted) {
    Text2->setText(QString::fromStdString(press.warning));
    return;
  }
  Text2->setText(QString());
  // Only the one point is moved and the rest of the plot stays as drawn. Both heights come with
  // the press: the old one to erase and the new one to draw.
  plots::MoveCoefficientPoint(picture->plot(), press.column, press.erasedHeight, press.drawnHeight);
}

}  // namespace pricemaps::ui
