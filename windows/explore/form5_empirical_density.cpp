#include "windows/explore/form5_empirical_density.h"

#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/geometry.h"
#include "plots/density_plot.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui {

Form5::Form5(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("Empirical density"));
  SetClientSizeTwips(this, 9900, 6750);
  SetBackColour(this, kWindowGreen);
  setFont(SansFont(9.75));

  Picture1 = new PictureBox(this);
  PlaceTwips(Picture1, 120, 120, 9615, 5655);
  Picture1->SetBackColour(kPlotBackground);

  Command2 = new CaptionButton(QStringLiteral("Close"), this);
  PlaceTwips(Command2, 240, 6000, 1695, 615);

  Label1 = new CaptionLabel(QStringLiteral("  Blue line - theoretical density"), this);
  SetBackColour(Label1, kPlotBackground);
  SetTextColour(Label1, PaletteColour(plots::kTargetDensityColour));
  PlaceTwips(Label1, 3360, 6240, 3375, 375);

  Command1 = new CaptionButton(QStringLiteral("Draw"), this);
  PlaceTwips(Command1, 7920, 6000, 1695, 615);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
}

void Form5::FormLoad() {
  m_.empiricalMax = 0;
  for (int i = 1; i <= NN; ++i) {
    if (m_.empiricalDensity(i) > m_.empiricalMax) m_.empiricalMax = m_.empiricalDensity(i);
  }
  plots::SetDensityScale(m_, Picture1->plot());
}

void Form5::Command1Click() {
  plots::DrawDensityPlot(m_, Picture1->plot());
}

void Form5::Command2Click() { close(); }

}  // namespace pricemaps::ui
