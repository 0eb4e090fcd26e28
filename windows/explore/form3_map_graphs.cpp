#include "windows/explore/form3_map_graphs.h"

#include <QLineEdit>
#include <QRadioButton>

#include "maps/map_evaluation.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"
#include "windows/common/text_box.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/option_button.h"

namespace pricemaps::ui {

namespace {

CaptionLabel* RangeLabel(const QString& caption, QWidget* parent) {
  auto* label = new CaptionLabel(caption, parent);
  label->setFont(SansFont(9.75));
  SetBackColour(label, kPaleYellow);
  return label;
}

}  // namespace

Form3::Form3(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("     Graphs of functions and probabilities"));
  SetClientSizeTwips(this, 10890, 9360);
  move(TwipsToPixels(390), TwipsToPixels(675));
  SetBackColour(this, kWindowGreen);

  Picture1 = new PictureBox(this);
  PlaceTwips(Picture1, 120, 120, 10695, 7815);
  Picture1->SetBackColour(kPlotBackground);

  Command1 = new CaptionButton(QStringLiteral("Draw \"up\" and \"down\" functions"), this);
  Command1->setFont(SansFont(12));
  PlaceTwips(Command1, 120, 8160, 2295, 855);

  Option1 = NewOptionButton(QStringLiteral("  Both"), this, [this] { Option1Click(); });
  PlaceTwips(Option1, 2520, 8040, 975, 375);
  Option2 = NewOptionButton(QStringLiteral("   Up"), this, [this] { Option2Click(); });
  PlaceTwips(Option2, 2520, 8400, 975, 375);
  Option3 = NewOptionButton(QStringLiteral(" Down"), this, [this] { Option3Click(); });
  PlaceTwips(Option3, 2520, 8760, 975, 375);

  Command4 = new CaptionButton(QStringLiteral("Go back to the original min x and max x"), this);
  PlaceTwips(Command4, 4200, 8040, 3495, 255);

  Label3 = RangeLabel(QStringLiteral(" 0 <=  min x "), this);
  PlaceTwips(Label3, 3600, 8400, 1215, 375);
  Text3 = new QLineEdit(this);
  PlaceTwips(Text3, 4920, 8400, 855, 375);
  Label1 = RangeLabel(QStringLiteral("  max  x  <= 1"), this);
  PlaceTwips(Label1, 6000, 8400, 1335, 375);
  Text1 = new QLineEdit(this);
  PlaceTwips(Text1, 7440, 8400, 855, 375);

  Label2 = new CaptionLabel(QStringLiteral("  Red line - the diagonal"), this);
  Label2->setFont(SansFont(9.75));
  SetBackColour(Label2, kPlotBackground);
  SetTextColour(Label2, kWarningRed);
  PlaceTwips(Label2, 4440, 8880, 2655, 375);

  Command3 = new CaptionButton(QStringLiteral("Draw \"up\" probability"), this);
  Command3->setFont(SansFont(9.75));
  PlaceTwips(Command3, 8640, 8040, 2175, 615);
  // The up-probability window is not part of this program yet: the button stays in its place,
  // and says so instead of opening nothing.
  Command3->setEnabled(false);
  Command3->setToolTip(QStringLiteral("The up-probability window is not available yet"));

  Command2 = new CaptionButton(QStringLiteral("Continue"), this);
  Command2->setFont(SansFont(12));
  PlaceTwips(Command2, 8640, 8760, 2175, 495);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4Click(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1Change(); });
  connect(Text3, &QLineEdit::textChanged, this, [this] { Text3Change(); });
  Picture1->SetMouseDownHandler(
      [this](Qt::MouseButton button, float x, float y) { Picture1MouseDown(button, x, y); });
}

void Form3::FormLoad() {
  plots::SetMapGraphsScale(m_, Picture1->plot(), 0, 1);
  Text1->setText(NumberText(m_.maxX));
  Text3->setText(NumberText(m_.minX));
  Option1->setChecked(true);
}

void Form3::Command1Click() {
  Picture1->Clear();
  m_.minY = MaxOf(0, m_.minX - m_.s / 200.0);
  m_.maxY = MinOf(1, m_.maxX + m_.s / 200.0);
  plots::DrawMapGraphs(m_, Picture1->plot());
}

void Form3::Command2Click() {
  m_.minX = 0;
  m_.maxX = 1;
  // The next window is shown before this one goes, so the program never passes through a
  // moment without a visible window (which would end it).
  registry_.Show<Form4>();
  close();
}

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

void Form3::Text1Change() { m_.maxX = ReadNumber(Text1->text()); }

void Form3::Text3Change() { m_.minX = ReadNumber(Text3->text()); }

void Form3::Picture1MouseDown(Qt::MouseButton button, float x, float /*y*/) {
  if (button == Qt::LeftButton) {
    m_.minX = x;
    SetBoxText(Text3, SingleNumberText(x));
  } else if (button == Qt::RightButton) {
    m_.maxX = x;
    SetBoxText(Text1, SingleNumberText(x));
  }
}

}  // namespace pricemaps::ui
