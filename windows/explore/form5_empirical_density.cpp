#include "windows/explore/form5_empirical_density.h"

#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/palette.h"
#include "windows/common/picture_box.h"
#include "windows/explore/plot_line.h"

namespace pricemaps::ui {

namespace {
constexpr int kCountColour = 14;   // light yellow
constexpr int kTargetColour = 9;   // light blue
}  // namespace

Form5::Form5(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("Empirical density"));
  SetClientSizeTwips(this, 9900, 6750);
  SetBackColour(this, kWindowGreen);
  setFont(SansFont(9.75));  // every control of the window takes it

  Picture1 = NewPicture(this, {120, 120, 9615, 5655}, kPlotBackground);
  Command2 = NewButton(this, QStringLiteral("Close"), {240, 6000, 1695, 615}, {},
                       [this] { Command2Click(); });
  Label1 = NewLabel(this, QStringLiteral("  Blue line - theoretical density"),
                    {3360, 6240, 3375, 375},
                    {.back = kPlotBackground, .text = PaletteColour(kTargetColour)});
  Command1 = NewButton(this, QStringLiteral("Draw"), {7920, 6000, 1695, 615}, {},
                       [this] { Command1Click(); });
}

void Form5::FormLoad() {
  m_.empiricalMax = 0;
  for (int i = 1; i <= NN; ++i) {
    if (m_.empiricalDensity(i) > m_.empiricalMax) m_.empiricalMax = m_.empiricalDensity(i);
  }
  Picture1->SetScale(-1, m_.empiricalMax + 5, 201, -1);
}

void Form5::Command1Click() {
  // Without a target law there is no peak to scale to; the blue curve then lies on the axis
  // rather than at an infinite height.
  const double ratio = m_.probMax > 0 ? m_.empiricalMax / m_.probMax : 0;
  for (int i = 1; i <= NN - 1; ++i) {
    PlotLine(*Picture1, i, m_.empiricalDensity(i), i + 1, m_.empiricalDensity(i + 1), kCountColour);
  }
  for (int i = 1; i <= NN - 1; ++i) {
    PlotLine(*Picture1, i, ratio * m_.targetProb(i), i + 1, ratio * m_.targetProb(i + 1),
             kTargetColour);
  }
}

void Form5::Command2Click() { close(); }

}  // namespace pricemaps::ui
