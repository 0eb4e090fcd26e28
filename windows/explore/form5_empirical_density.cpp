#include "windows/explore/form5_empirical_density.h"

#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "plots/density_plot.h"
#include "model/density_fit.h"
#include "plots/palette.h"
#include "plots/read_outs.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

Form5::Form5(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("Empirical density"));
  SetClientSizeTwips(this, 9900, 6750);
  SetBackColour(this, kWindowGreen);
  setFont(SansFont(9.75));  // every control of the window takes it

  Picture1 = NewPicture(this, {120, 120, 9615, 5655}, kPlotBackground);
  Picture1->SetFigure(QStringLiteral("empirical_density"), plots::DensityReadOut, PictureBox::FigureMenu::kOnRightButton);
  Command2 = NewButton(this, QStringLiteral("Close"), {240, 6000, 1695, 615}, {},
                       [this] { Command2Click(); });
  Label1 = NewLabel(this, QStringLiteral("  Blue line - theoretical density"),
                    {3360, 6240, 3375, 375},
                    {.back = kPlotBackground, .text = PaletteColour(plots::kTargetDensityColour)});
  Command1 = NewButton(this, QStringLiteral("Draw"), {7920, 6000, 1695, 615}, {},
                       [this] { Command1Click(); });
  // The fit of the drawn counts, in the free band between the plot and the legend; empty until
  // "Draw".
  Label2 = NewLabel(this, QString(), {2040, 5820, 5760, 375}, {.back = kPaleYellow});
  Label2->hide();
}

void Form5::FormLoad() {
  plots::SetDensityRange(m_, Picture1->plot());
}

void Form5::Command1Click() {
  // On the range set when the window opened (see SetDensityRange).
  plots::DrawDensityPlot(m_, Picture1->plot());
  ShowFit();
}

void Form5::ShowFit() {
  const DensityFit fit = MeasureDensityFit(m_, m_.empiricalDensity);
  Label2->setText(QStringLiteral(" ") + QString::number(fit.steps, 'f', 0) +
                  QStringLiteral(" steps counted,  total variation distance ") +
                  QString::number(fit.totalVariation, 'f', 4));
  Label2->show();
}

void Form5::Command2Click() { close(); }

}  // namespace pricemaps::ui
