/*
 * Plots the up probability with its bounds and lets the user replace it. FormLoad only sets the
 * scale and the alpha box; the curves appear on "Draw". A drawn function needs its steps in order:
 * "Input" turns on upInputMode and empties the node list, left presses add nodes, and "Calculate"
 * turns them into the probability and rebuilds part of the model. The mode and the node count live
 * in the model state, apart from those of the alpha-function window.
 */
#include "windows/upprob/form6_up_probability.h"

#include <QLineEdit>

#include "maps/rebuild_model.h"
#include "model/drawn_functions.h"
#include "plots/figure_description.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "plots/up_probability_plot.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/upprob/drawn_function_controls.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui {

Form6::Form6(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("Probability of choosing \"up\" map"));
  SetClientSizeTwips(this, 9900, 7395);
  move(TwipsToPixels(555), TwipsToPixels(840));
  SetBackColour(this, kWindowGreen);
  const Look bold825{.font = SansFont(8.25)};
  const Look bold975{.font = SansFont(9.75)};

  Picture1 = NewPicture(this, {120, 120, 9615, 5655}, kPlotBackground,
                        [this](Qt::MouseButton button, float x, float y) {
                          Picture1MouseDown(button, x, y);
                        });
  Picture1->SetFigure(
      QStringLiteral("up_probability"),
      [this](const plots::Plot&, const plots::PointerPoint& p) {
        return plots::UpProbabilityReadOut(m_, curvesDrawn_, p);
      },
      PictureBox::FigureMenu::kOnRightButton);
  Command3 = NewButton(this, QStringLiteral("Change alpha to"), {120, 5880, 1815, 495}, bold825,
                       [this] { Command3Click(); });
  Text1 = NewTextBox(this, {2040, 5880, 1095, 375});
  Label1 = NewLabel(this, QStringLiteral("    Blue lines - 0.0, 0.5, 1.0 level"),
                    {3600, 5880, 3495, 375},
                    {.font = SansFont(9.75), .back = kPlotBackground, .text = kLegendBlue});
  Command1 = NewButton(this, QStringLiteral("Draw"), {8160, 5880, 1695, 615}, bold975,
                       [this] { Command1Click(); });
  Label2 = NewLabel(this, QStringLiteral("  Red lines - maximal and minimal possible up probability"),
                    {2040, 6360, 6015, 375},
                    {.font = SansFont(9.75), .back = kPlotBackground, .text = kWarningRed});
  Command2 = NewButton(this, QStringLiteral("Close"), {120, 6720, 1695, 615}, bold975,
                       [this] { Command2Click(); });
  Command6 = NewButton(this, QStringLiteral("alpha funct. design"), {2160, 6840, 1935, 495},
                       bold825, [this] { Command6Click(); });
  Command4 = NewButton(this, QStringLiteral("Input \"prob. up\" function"),
                       {4440, 6840, 2415, 495}, bold825, [this] { Command4Click(); });
  Command5 = NewButton(this, QStringLiteral("Calculate \"prob. up\" function"),
                       {6960, 6840, 2895, 495}, bold825, [this] { Command5Click(); });
  // Lies 120 twips right of and 60 below the plot's corner at {120, 120}, and stays hidden until
  // there is a text to show.
  NodeWarning = NewNodeWarning(this, {240, 180, 4455, 375});
}

void Form6::FormLoad() { LoadDrawingControls(m_, Picture1, Text1); }

void Form6::FormUnload() { registry_.Close<Form7>(); }

// Resetting the count matters because the redraw wipes the clicked pieces: nodes no longer visible
// would otherwise still count. upInputMode is left alone, so if input was on, the next left press
// starts a new function.
void Form6::DrawUpProbabilityPlot() {
  m_.upNodeCount = 0;
  ClearNodeWarning(NodeWarning);
  plots::DrawFigure(plots::kUpProbabilityFigure, m_, Picture1->plot());
  curvesDrawn_ = true;
}

void Form6::Command1Click() { DrawUpProbabilityPlot(); }

void Form6::Command2Click() { close(); }

void Form6::Command3Click() { ChangeAlphaFromBox(m_, Text1, NodeWarning); }

// The plot is not cleared here, unlike in the alpha-function window, so curves already drawn
// remain as a guide for placing nodes between the bounds.
void Form6::Command4Click() {
  m_.upInputMode = 1;
  m_.upNodeCount = 0;
  ClearNodeWarning(NodeWarning);
  registry_.Show<Form7>();
}

// The probability is computed from the nodes first, and the rebuild then starts at the up/down
// matrices instead of redoing the whole model from alpha, as "Change alpha to" does. The plot
// stays as it is until the next "Draw".
void Form6::Command5Click() {
  const int held = CalculateProbUpFunction(m_);
  RebuildModel(m_, RebuildFrom::UpDownMatrices);
  ShowNodeWarning(NodeWarning, HeldCellsNote(held));
}

void Form6::Command6Click() { registry_.Show<Form9>(); }

// Before "Input" has been pressed, a left press adds nothing.
void Form6::Picture1MouseDown(Qt::MouseButton button, float x, float y) {
  if (m_.upInputMode == 1 && button == Qt::LeftButton) {
    PressNode(m_, m_.upNodeCount, Picture1, NodeWarning, x, y);
  }
}

}  // namespace pricemaps::ui
