#include "windows/setup/form2_lognormal.h"

#include <cmath>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/run_file.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "windows/common/palette.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form1_nband_parameters.h"

namespace pricemaps::ui {

namespace {

CaptionLabel* NewPaleLabel(const QString& caption, QWidget* parent) {
  auto* label = new CaptionLabel(caption, parent);
  SetBackColour(label, kPaleYellow);
  return label;
}

}  // namespace

Form2::Form2(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("        Lognormal Distribution"));
  SetClientSizeTwips(this, 9150, 7305);
  SetBackColour(this, kWindowGreen);

  Label1 = NewPaleLabel(QStringLiteral(" mu"), this);
  PlaceTwips(Label1, 240, 240, 855, 375);
  Text1 = new QLineEdit(this);
  PlaceTwips(Text1, 1200, 240, 855, 375);
  Label2 = NewPaleLabel(QStringLiteral(" sigma"), this);
  PlaceTwips(Label2, 2520, 240, 855, 375);
  Text2 = new QLineEdit(this);
  PlaceTwips(Text2, 3480, 240, 855, 375);
  Label3 = NewPaleLabel(QStringLiteral(" KK"), this);
  PlaceTwips(Label3, 4800, 240, 855, 375);
  Text3 = new QLineEdit(this);
  PlaceTwips(Text3, 5760, 240, 855, 375);

  Command1 = new CaptionButton(QStringLiteral("Redraw"), this);
  PlaceTwips(Command1, 7080, 120, 1815, 615);
  Command1->setFont(SansFont(12));

  Picture1 = new PictureBox(this);
  PlaceTwips(Picture1, 120, 840, 8895, 5655);
  Picture1->SetBackColour(kPlotBackground);

  Command3 = new CaptionButton(QStringLiteral("Option:load input data from file"), this);
  PlaceTwips(Command3, 120, 6600, 2895, 615);
  Command3->setFont(SansFont(8.25));
  Text4 = new QLineEdit(this);
  PlaceTwips(Text4, 3120, 6720, 1815, 375);

  Command2 = new CaptionButton(QStringLiteral("Continue"), this);
  PlaceTwips(Command2, 6840, 6600, 2175, 495);
  Command2->setFont(SansFont(9.75));

  // In the free space between the file name and "Continue".
  Label4 = new CaptionLabel(QString(), this);
  PlaceTwips(Label4, 5010, 6540, 1770, 750);
  SetTextColour(Label4, kWarningRed);
  Label4->setFont(SansFont(8.25));

  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1Change(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Text2Change(); });
  connect(Text3, &QLineEdit::textChanged, this, [this] { Text3Change(); });
  connect(Text4, &QLineEdit::textChanged, this, [this] { Text4Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3Click(); });
}

void Form2::FormLoad() {
  SetBoxText(Text1, NumberText(m_.mu));
  SetBoxText(Text2, NumberText(m_.sigma));
  SetBoxText(Text3, NumberText(m_.KK));
  SetBoxText(Text4, QString::fromStdString(m_.fileName));
  if (BuildLaw()) DrawTargetPlot();
}

void Form2::Text1Change() { m_.mu = ReadNumber(Text1->text()); }

void Form2::Text2Change() { m_.sigma = ReadNumber(Text2->text()); }

void Form2::Text3Change() { m_.KK = ReadNumber(Text3->text()); }

// The file name box names the file that the load reads, so what the user types there is used.
void Form2::Text4Change() { m_.fileName = Text4->text().toStdString(); }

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
  registry_.Close<Form2>();
  if (m_.s <= 13) {
    registry_.Show<Form1>();
  } else {
    // The graphical design window for a larger s is not part of the program yet: go on to the
    // map graphs with the model just built from the loaded s, c and d, so a loaded run with a
    // wide band can still be explored.
    registry_.Show<Form3>();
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
  Picture1->SetScale(-0.005, m_.probMax + 0.005, 200.005, -0.005);
  // With no density value above 0 (a negative sigma) the density has no scale: only the cell
  // probabilities are drawn.
  const double r = m_.densityMax > 0 ? m_.probMax / m_.densityMax : 0.0;
  const bool densityScalable = m_.densityMax > 0 && std::isfinite(r);
  m_.priceStep = m_.KK / 200;
  for (int i = 2; i <= 200; ++i) {
    Picture1->Line(static_cast<float>(i - 1), static_cast<float>(m_.targetProb(i - 1)),
                   static_cast<float>(i), static_cast<float>(m_.targetProb(i)), 14);
    if (densityScalable) {
      Picture1->Line(static_cast<float>(i - 1),
                     static_cast<float>(r * LognormalDensity(m_, (i - 2) * m_.priceStep)),
                     static_cast<float>(i),
                     static_cast<float>(r * LognormalDensity(m_, (i - 1) * m_.priceStep)), 15);
    }
  }
  // No density above 0 comes from sigma alone: a negative one, or one so small that the density
  // vanishes at every cell end although the cells still hold the law.
  if (!densityScalable) ShowWarning(QStringLiteral("Problem with value of sigma  !!!"));
}

bool Form2::BuildLaw() {
  const Outcome built = BuildTargetDistribution(m_);
  if (built) {
    ShowWarning(QString());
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
