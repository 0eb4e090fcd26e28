/*
 * Holds the steps that the two drawing windows share, working on the model, picture, box and
 * warning that each passes in. Text for the user goes through ShowNodeWarning, so an empty string
 * from a model function means there is nothing to report.
 */
#include "windows/upprob/drawn_function_controls.h"

#include <QLineEdit>

#include "maps/rebuild_model.h"
#include "model/node_table.h"
#include "model/uniform_alpha.h"
#include "plots/node_piece_plot.h"
#include "plots/palette.h"
#include "plots/up_probability_plot.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "windows/common/text_box.h"

namespace pricemaps::ui {

void LoadDrawingControls(const ModelState& m, PictureBox* picture, QLineEdit* alphaBox) {
  plots::SetUpProbabilityScale(m, picture->plot());
  SetBoxText(alphaBox, NumberText(m.alpha));
}

void ChangeAlphaFromBox(ModelState& m, QLineEdit* alphaBox, CaptionLabel* warning) {
  const double typed = ReadNumber(alphaBox->text());
  const std::string held = ChangeAlphaTo(m, typed);
  RebuildModel(m);
  // A number taken unchanged compares equal, and the box keeps the user's own spelling of it.
  // Typing 1.5 makes the two differ, so the box is rewritten with the held value.
  if (m.alpha != typed) SetBoxText(alphaBox, NumberText(m.alpha));
  ShowNodeWarning(warning, held);
}

CaptionLabel* NewNodeWarning(QWidget* parent, Twips place) {
  CaptionLabel* warning = NewLabel(parent, QString(), place,
                                   {.font = SansFont(9.75), .back = kPlotBackground,
                                    .text = kWarningRed});
  warning->setAttribute(Qt::WA_TransparentForMouseEvents);
  warning->hide();
  return warning;
}

void ClearNodeWarning(CaptionLabel* warning) {
  warning->clear();
  warning->hide();
}

void ShowNodeWarning(CaptionLabel* warning, const std::string& text) {
  if (text.empty()) {
    ClearNodeWarning(warning);
    return;
  }
  warning->setText(QString::fromStdString(text));
  warning->show();
  // The label overlaps the plot, so it is brought to the front each time it appears.
  warning->raise();
}

// `count` refers to a field inside `m` itself, so AddClickedNode advances the window's own node
// count.
void PressNode(ModelState& m, int& count, PictureBox* picture, CaptionLabel* warning, float x,
               float y) {
  const NodePress press = AddClickedNode(m, count, x, y);
  if (!press.accepted) {
    ShowNodeWarning(warning, press.warning);
    return;
  }
  plots::DrawNodePiece(m, picture->plot(), press.index);
}

}  // namespace pricemaps::ui
