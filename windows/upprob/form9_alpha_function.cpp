/*
 * Lets the user draw alpha over the price and splits the chain with the result. "Input" turns on
 * alphaInputMode, empties the node list and clears the plot; left presses then add nodes through
 * PressNode, and "Calculate" turns them into the alpha function and rebuilds from the split
 * onward. This window plots only the alpha nodes: the resulting up probability is drawn in Form6,
 * reached through the registry. Mode and node count are kept in the model state.
 */
#include "windows/upprob/form9_alpha_function.h"

#include <QLineEdit>

#include "maps/rebuild_model.h"
#include "model/drawn_functions.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "plots/up_probability_plot.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/upprob/drawn_function_controls.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"

namespace pricemaps::ui {

Form9::Form9(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("  Graphical design of the \"alpha function\""));
  SetClientSizeTwips(this, 9900, 6045);
  move(TwipsToPixels(8100), TwipsToPixels(675));
  SetBackColour(this, kWindowGreen);
  const Look bold825{.font = SansFont(8.25)};
  const Look bold975{.font = SansFont(9.75)};

  Picture1 = NewPicture(this, {120, 120, 9615, 4215}, kPlotBackground,
                        [this](Qt::MouseButton button, float x, float y) {
                          Picture1MouseDown(button, x, y);
                        });
  Picture1->SetFigure(
      QStringLiteral("alpha_function"),
      [this](const plots::Plot&, const plots::PointerPoint& p) {
        return plots::AlphaFunctionReadOut(m_, p);
      },
      PictureBox::FigureMenu::kOnRightButton);
  Command2 = NewButton(this, QStringLiteral("Close"), {0, 4560, 1695, 615}, bold975,
                       [this] { Command2Click(); });
  Label1 = NewLabel(this, QStringLiteral("    Blue lines - 0.0, 0.5, 1.0 level"),
                    {3480, 4680, 3495, 375},
                    {.font = SansFont(9.75), .back = kPlotBackground, .text = kLegendBlue});
  Command1 = NewButton(this, QStringLiteral("Draw"), {7920, 4560, 1695, 615}, bold975,
                       [this] { Command1Click(); });
  Command3 = NewButton(this, QStringLiteral("Change alpha to"), {0, 5400, 2175, 495}, bold975,
                       [this] { Command3Click(); });
  Text1 = NewTextBox(this, {2280, 5400, 1095, 375});
  Command4 = NewButton(this, QStringLiteral("Input \"alpha\" function"), {4320, 5400, 2415, 495},
                       bold825, [this] { Command4Click(); });
  Command5 = NewButton(this, QStringLiteral("Calculate \"alpha\" function"),
                       {6840, 5400, 2895, 495}, bold825, [this] { Command5Click(); });
  NodeWarning = NewNodeWarning(this, {240, 180, 4455, 375});
}

void Form9::FormLoad() { LoadDrawingControls(m_, Picture1, Text1); }

void Form9::FormUnload() { registry_.Close<Form10>(); }

// Calling into Form6 also drops the nodes clicked there and clears its warning, because
// DrawUpProbabilityPlot starts that window afresh. The alpha nodes here are not touched.
void Form9::Command1Click() { registry_.Get<Form6>().DrawUpProbabilityPlot(); }

// The description window is closed along with this one, the same step that FormUnload takes.
void Form9::Command2Click() {
  close();
  registry_.Close<Form10>();
}

// Gives one alpha to the whole price range, so it replaces an alpha function calculated earlier.
void Form9::Command3Click() { ChangeAlphaFromBox(m_, Text1, NodeWarning); }

void Form9::Command4Click() {
  m_.alphaInputMode = 1;
  m_.alphaNodeCount = 0;
  ClearNodeWarning(NodeWarning);
  // Clear wipes the pieces of the previous function, and the frame has to be drawn again after it.
  // With the count back at 0, the next accepted press is the first node.
  Picture1->Clear();
  plots::DrawPlotFrame(m_, Picture1->plot());
  registry_.Show<Form10>();
}

// The alpha function must be calculated before the rebuild that uses it. Work starts at
// SplitUpDown, not at the matrices as in Form6, because a new alpha changes the split itself. The
// number of held cells goes into the note, and an empty note hides the warning.
void Form9::Command5Click() {
  const int held = CalculateAlphaFunction(m_);
  RebuildModel(m_, RebuildFrom::SplitUpDown);
  ShowNodeWarning(NodeWarning, HeldCellsNote(held));
}

// The mode test keeps presses from adding nodes before "Input" has emptied the list; other buttons
// add none in either case.
void Form9::Picture1MouseDown(Qt::MouseButton button, float x, float y) {
  if (m_.alphaInputMode == 1 && button == Qt::LeftButton) {
    PressNode(m_, m_.alphaNodeCount, Picture1, NodeWarning, x, y);
  }
}

}  // namespace pricemaps::ui
