#include "windows/setup/form2_lognormal.h"

#include <QFile>
#include <cmath>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/run_file.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "plots/figure_description.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "plots/target_plot.h"
#include "windows/common/text_box.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form8_cd_design.h"

namespace pricemaps::ui {

Form2::Form2(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("        Lognormal Distribution"));
  SetClientSizeTwips(this, 9150, 7305);
  SetBackColour(this, kWindowGreen);
  const Look pale{.back = kPaleYellow};

  Label1 = NewLabel(this, QStringLiteral(" mu"), {240, 240, 855, 375}, pale);
  Text1 = NewTextBox(this, {1200, 240, 855, 375}, {}, [this] { Text1Change(); });
  Label2 = NewLabel(this, QStringLiteral(" sigma"), {2520, 240, 855, 375}, pale);
  Text2 = NewTextBox(this, {3480, 240, 855, 375}, {}, [this] { Text2Change(); });
  Label3 = NewLabel(this, QStringLiteral(" KK"), {4800, 240, 855, 375}, pale);
  Text3 = NewTextBox(this, {5760, 240, 855, 375}, {}, [this] { Text3Change(); });
  Command1 = NewButton(this, QStringLiteral("Redraw"), {7080, 120, 1815, 615},
                       {.font = SansFont(12)}, [this] { Command1Click(); });
  Picture1 = NewPicture(this, {120, 840, 8895, 5655}, kPlotBackground);
  Picture1->SetFigure(
      QStringLiteral("lognormal"),
      [this](const plots::Plot& plot, const plots::PointerPoint& p) {
        return plots::TargetReadOut(m_, plot, p);
      },
      PictureBox::FigureMenu::kOnRightButton);
  Command3 = NewButton(this, QStringLiteral("Option:load input data from file"),
                       {120, 6600, 2895, 615}, {.font = SansFont(8.25)},
                       [this] { Command3Click(); });
  Text4 = NewTextBox(this, {3120, 6720, 1815, 375}, {}, [this] { Text4Change(); });
  Command2 = NewButton(this, QStringLiteral("Continue"), {6840, 6600, 2175, 495},
                       {.font = SansFont(9.75)}, [this] { Command2Click(); });
  // In the free space between the file name and "Continue".
  Label4 = NewLabel(this, QString(), {5010, 6540, 1770, 750},
                    {.font = SansFont(8.25), .text = kWarningRed});
}

void Form2::FormLoad() {
  SetBoxText(Text1, NumberText(m_.mu));
  SetBoxText(Text2, NumberText(m_.sigma));
  SetBoxText(Text3, NumberText(m_.KK));
  SetBoxText(Text4, QFile::decodeName(QByteArray::fromStdString(m_.fileName)));
  if (BuildLaw()) DrawTargetPlot();
}

void Form2::Text1Change() { m_.mu = ReadNumber(Text1->text()); }

void Form2::Text2Change() { m_.sigma = ReadNumber(Text2->text()); }

void Form2::Text3Change() { m_.KK = ReadNumber(Text3->text()); }

// The file name box names the file that the load reads, so what the user types there is used.
void Form2::Text4Change() { m_.fileName = QFile::encodeName(Text4->text()).toStdString(); }

void Form2::Command1Click() {
  const bool usable = BuildLaw();
  Picture1->Clear();
  // A refused law leaves the previous one in the model; the picture stays empty rather than
  // show a law that no longer matches the boxes.
  if (usable) DrawTargetPlot();
}

void Form2::Command2Click() {
  // A law the model cannot use builds nothing: the window stays open with its warning. So does
  // a law whose density the plot cannot scale, for which the plot warns as well.
  if (!BuildLaw()) return;
  if (const Outcome scaled = CheckDensityScale(m_); !scaled) {
    ShowWarning(scaled);
    return;
  }
  RebuildModel(m_);
  // The typed parameters window has boxes for s up to 13; a wider band is designed graphically.
  if (m_.s <= 13) {
    GoTo<Form1>();
  } else {
    GoTo<Form8>();
  }
}

void Form2::Command3Click() {
  const Outcome loaded = ReadRunInputs(m_);
  if (!loaded) {
    // Nothing was read into the model; the boxes keep what they show. The warning says why
    // without the file's name (it stands in Text4, and a long path would push the why out of
    // view); the whole reason, name included, is the tooltip.
    ShowWarning(loaded);
    return;
  }
  ShowWarning(QString());
  SetBoxText(Text1, NumberText(m_.mu));
  SetBoxText(Text2, NumberText(m_.sigma));
  SetBoxText(Text3, NumberText(m_.KK));
}

void Form2::DrawTargetPlot() {
  const plots::FigureOutcome drawn = plots::DrawFigure(plots::kTargetFigure, m_, Picture1->plot());
  // The same refusal that "Continue" gives for such a law, so the two never disagree.
  if (!drawn.said.reason.empty()) ShowWarning(CheckDensityScale(m_));
}

bool Form2::BuildLaw() {
  const Outcome built = BuildTargetDistribution(m_);
  if (built) {
    // A cell law far from the lognormal law is built all the same; its note gives the figure.
    if (built.reason.empty()) {
      ShowWarning(QString());
    } else {
      ShowWarning(built);
    }
    return true;
  }
  ShowWarning(built);
  return false;
}

void Form2::ShowWarning(const QString& text, const QString& detail) {
  Label4->setText(text);
  Label4->setToolTip(detail.isEmpty() ? text : detail);
}

void Form2::ShowWarning(const Outcome& refused) {
  ShowWarning(QString::fromStdString(refused.shortReason), QString::fromStdString(refused.reason));
}

}  // namespace pricemaps::ui
