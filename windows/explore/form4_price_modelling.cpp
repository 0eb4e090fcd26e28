#include "windows/explore/form4_price_modelling.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "maps/map_evaluation.h"
#include "maps/step_count.h"
#include "maps/visit_count.h"
#include "runfile/run_file.h"
#include "windows/common/caption_button.h"
#include "windows/common/caption_label.h"
#include "windows/common/geometry.h"
#include "windows/common/long_task.h"
#include "windows/common/number_text.h"
#include "windows/common/palette.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/explore/option_button.h"
#include "windows/explore/plot_line.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui {

namespace {

const QColor kYellow = PaletteColour(14);
const QColor kBrightGreen = PaletteColour(10);
// The path colour of "Continue drawing" and of the one-colour mode: light red.
constexpr int kContinueColour = 12;
const QString kSaved = QStringLiteral("Saved");

CaptionButton* YellowButton(const QString& caption, QWidget* parent) {
  auto* button = new CaptionButton(caption, parent);
  button->setFont(SansFont(12));
  SetBackColour(button, kYellow);
  return button;
}

CaptionLabel* Label(const QString& caption, QWidget* parent, const QColor& back) {
  auto* label = new CaptionLabel(caption, parent);
  SetBackColour(label, back);
  return label;
}

}  // namespace

Form4::Form4(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("     Price Modelling"));
  SetClientSizeTwips(this, 14940, 8430);
  SetBackColour(this, kWindowGreen);

  Picture1 = new PictureBox(this);
  PlaceTwips(Picture1, 720, 120, 13935, 5415);
  Picture1->SetBackColour(kPlotBackground);

  Label2 = Label(QString(), this, kWindowGreen);
  PlaceTwips(Label2, 120, 120, 615, 375);
  Label3 = Label(QString(), this, kWindowGreen);
  PlaceTwips(Label3, 120, 5160, 615, 375);

  Label1 = Label(QStringLiteral("  Initial value"), this, kBrightGreen);
  Label1->setFont(SansFont(9.75));
  PlaceTwips(Label1, 840, 5640, 1455, 375);
  Text1 = new QLineEdit(this);
  PlaceTwips(Text1, 2400, 5640, 1215, 375);

  Label4 = Label(QStringLiteral("  Number of        iterartions"), this, kBrightGreen);
  Label4->setFont(SansFont(9.75));
  PlaceTwips(Label4, 840, 6120, 1455, 615);
  Text2 = new QLineEdit(this);
  PlaceTwips(Text2, 2400, 6240, 1215, 375);

  Option1 = NewOptionButton(QStringLiteral("  one color ?"), this, [this] { Option1Click(); });
  PlaceTwips(Option1, 9720, 5640, 1695, 495);
  Option2 = NewOptionButton(QStringLiteral(" more colors ?"), this, [this] { Option2Click(); });
  PlaceTwips(Option2, 9720, 6120, 1695, 495);

  Command1 = YellowButton(QStringLiteral("Draw"), this);
  PlaceTwips(Command1, 12000, 5640, 2175, 495);
  Command2 = YellowButton(QStringLiteral("Continue drawing"), this);
  PlaceTwips(Command2, 12000, 6240, 2175, 735);

  // A frame without a caption: an etched box around the save controls.
  Frame1 = new QFrame(this);
  Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  SetBackColour(Frame1, kWindowGreen);
  PlaceTwips(Frame1, 3360, 6720, 8895, 975);
  Command4 = new CaptionButton(QStringLiteral("Save"), Frame1);
  Command4->setFont(SansFont(9.75));
  PlaceTwips(Command4, 240, 360, 1455, 375);
  Text3 = new QLineEdit(Frame1);
  PlaceTwips(Text3, 1800, 360, 1215, 375);
  Label5 = Label(QStringLiteral("   iterations and input        data to the file"), Frame1,
                 kWindowGreen);
  Label5->setFont(SansFont(9.75));
  PlaceTwips(Label5, 3120, 240, 2295, 615);
  Label6 = Label(QString(), Frame1, kWindowGreen);
  SetTextColour(Label6, kYellow);
  PlaceTwips(Label6, 8280, 240, 495, 375);

  Text4 = new QLineEdit(this);
  PlaceTwips(Text4, 8880, 7080, 2655, 375);

  SaveProblem = Label(QString(), this, kWindowGreen);
  SetTextColour(SaveProblem, kWarningRed);
  SaveProblem->setFont(SansFont(8.25));
  PlaceTwips(SaveProblem, 12330, 7000, 2580, 780);

  Command6 = YellowButton(QStringLiteral("Empirical density      (takes a moment)"), this);
  PlaceTwips(Command6, 120, 7560, 2775, 735);
  Command3 = YellowButton(QStringLiteral("Start again from the beginning"), this);
  PlaceTwips(Command3, 5520, 7800, 4455, 495);
  Command5 = YellowButton(QStringLiteral("Clear image"), this);
  PlaceTwips(Command5, 12600, 7800, 2175, 495);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6Click(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1Change(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Text2Change(); });
  connect(Text3, &QLineEdit::textChanged, this, [this] { Text3Change(); });
  connect(Text4, &QLineEdit::textChanged, this, [this] { Text4Change(); });
}

void Form4::FormLoad() {
  Option2->setChecked(true);
  m_.colorIndex = 11;
  m_.iterations = 1000;
  SetPlotScale();
  Label2->setText(NumberText(m_.KK));
  Label3->setText(QStringLiteral("0"));
  Text1->setText(NumberText(m_.KK / 2));
  Text2->setText(NumberText(m_.iterations));
  Text3->setText(NumberText(m_.saveCount));
  Text4->setText(QString::fromStdString(m_.fileName));
}

void Form4::SetPlotScale() {
  Picture1->SetScale(-0.005, m_.KK + 0.005, m_.iterations + 0.005, -0.005);
}

void Form4::ClearSaved() {
  Label6->clear();
  SaveProblem->clear();
  SaveProblem->setToolTip(QString());
}

void Form4::DrawPath(double startPrice, int colour) {
  double x = StartPoint(m_, startPrice);
  double previous = m_.KK * x;
  double price = 0;
  // A path of `iterations` points ends at the step number of its whole part.
  const std::uint64_t last = WholeSteps(m_.iterations);
  LongTask task(this, QStringLiteral("Drawing the price path"), static_cast<double>(last) - 1);
  for (std::uint64_t i = 2; i <= last; ++i) {
    x = RandomStep(m_, x);
    price = m_.KK * x;
    PlotLine(*Picture1, static_cast<double>(i - 1), previous, static_cast<double>(i), price, colour);
    previous = price;
    // A cancelled drawing keeps what it drew and ends where it stands, so "Continue drawing"
    // carries on from the last price on the screen.
    if (!task.Step(static_cast<double>(i - 1))) break;
  }
  m_.currentValue = price;
}

void Form4::Command1Click() {
  m_.colorIndex = ((m_.colorIndex + 1) % 15) + 1;
  m_.drawColor = m_.oneColor == 0 ? m_.colorIndex : kContinueColour;
  ClearSaved();
  DrawPath(m_.initialValue, m_.drawColor);
}

void Form4::Command2Click() {
  ClearSaved();
  Picture1->Clear();
  DrawPath(m_.currentValue, kContinueColour);
}

void Form4::Command3Click() {
  // The lognormal window is shown before this one goes, so the program never passes through a
  // moment without a visible window (which would end it).
  registry_.Show<Form2>();
  close();
}

void Form4::Command4Click() {
  ClearSaved();
  LongTask task(this, QStringLiteral("Saving the run"), m_.saveCount);
  const Outcome outcome =
      WriteRunFile(m_, [&task](double stepsWritten) { return task.Step(stepsWritten); });
  if (outcome) {
    Label6->setText(kSaved);
  } else {
    ShowSaveProblem(outcome);
  }
}

void Form4::ShowSaveProblem(const Outcome& refused) {
  // An earlier file of that name is still as it was. The warning says why in a few words ("Not
  // saved: No such file or directory", "Save cancelled"); the file name it would repeat is in
  // Text4, and a long one would push the why out of the small space. The whole reason, name
  // included, is the tooltip.
  SaveProblem->setText(QString::fromStdString(refused.shortReason));
  SaveProblem->setToolTip(QString::fromStdString(refused.reason));
}

void Form4::Command5Click() { Picture1->Clear(); }

void Form4::Command6Click() {
  CountVisits(m_, m_.initialValue, kEmpiricalSteps, m_.empiricalDensity);
  registry_.Show<Form5>();
}

void Form4::Option1Click() {
  Option2->setChecked(false);
  m_.oneColor = 1;
  m_.drawColor = kContinueColour;
}

void Form4::Option2Click() {
  Option1->setChecked(false);
  m_.oneColor = 0;
}

void Form4::Text1Change() {
  ClearSaved();
  m_.initialValue = ReadNumber(Text1->text());
}

void Form4::Text2Change() {
  ClearSaved();
  m_.iterations = ReadNumber(Text2->text());
  SetPlotScale();
}

void Form4::Text3Change() {
  ClearSaved();
  m_.saveCount = ReadNumber(Text3->text());
}

void Form4::Text4Change() {
  ClearSaved();
  m_.fileName = Text4->text().toStdString();
}

void Form4::closeEvent(QCloseEvent* event) {
  // A drawing or save in progress stops first, and the window closes once its handler has
  // stopped it: the close waits for the work, not for a second request.
  if (LongTask::PostponeClose(this)) {
    event->ignore();
    return;
  }
  Form::closeEvent(event);
}

}  // namespace pricemaps::ui
