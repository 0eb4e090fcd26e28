#include "windows/explore/form4_price_modelling.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "maps/fixed_start.h"
#include "maps/map_evaluation.h"
#include "model/input_rules.h"
#include "maps/step_count.h"
#include "maps/visit_count.h"
#include "runfile/run_file.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/long_task.h"
#include "windows/common/number_text.h"
#include "plots/figure_description.h"
#include "plots/palette.h"
#include "plots/price_path_plot.h"
#include "plots/read_outs.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form2_lognormal.h"

namespace pricemaps::ui {

namespace {

const QColor kYellow = PaletteColour(14);
const QColor kBrightGreen = PaletteColour(10);
// The path colour of "Continue drawing" and of the one-colour mode: light red.
constexpr int kContinueColour = 12;
const QString kSaved = QStringLiteral("Saved");
// A long path's picture repaints ten times a second while it is drawn.
constexpr qint64 kRepaintEveryMs = 100;

}  // namespace

Form4::Form4(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("     Price Modelling"));
  SetClientSizeTwips(this, 14940, 8430);
  SetBackColour(this, kWindowGreen);
  const Look green{.back = kWindowGreen};
  const Look brightGreen975{.font = SansFont(9.75), .back = kBrightGreen};
  const Look option{.font = SansFont(8.25)};
  const Look yellow12{.font = SansFont(12), .back = kYellow};

  Picture1 = NewPicture(this, {720, 120, 13935, 5415}, kPlotBackground);
  Picture1->SetFigure(
      QStringLiteral("price_paths"),
      [this](const plots::Plot&, const plots::PointerPoint& p) {
        return plots::PricePathReadOut(lastPath_, p);
      },
      PictureBox::FigureMenu::kOnRightButton);
  Label2 = NewLabel(this, QString(), {120, 120, 615, 375}, green);
  Label3 = NewLabel(this, QString(), {120, 5160, 615, 375}, green);
  // The scale labels reach a pixel into the plot's left edge: the plot lies over them, whole.
  Picture1->raise();
  Label1 = NewLabel(this, QStringLiteral("  Initial value"), {840, 5640, 1455, 375},
                    brightGreen975);
  Text1 = NewTextBox(this, {2400, 5640, 1215, 375}, {}, [this] { Text1Change(); });
  Label4 = NewLabel(this, QStringLiteral("  Number of        iterartions"), {840, 6120, 1455, 615},
                    brightGreen975);
  Text2 = NewTextBox(this, {2400, 6240, 1215, 375}, {}, [this] { Text2Change(); });
  Option1 = NewOptionButton(this, QStringLiteral("  one color ?"), {9720, 5640, 1695, 495}, option,
                            [this] { Option1Click(); });
  Option2 = NewOptionButton(this, QStringLiteral(" more colors ?"), {9720, 6120, 1695, 495},
                            option, [this] { Option2Click(); });
  Command1 = NewButton(this, QStringLiteral("Draw"), {12000, 5640, 2175, 495}, yellow12,
                       [this] { Command1Click(); });
  Command2 = NewButton(this, QStringLiteral("Continue drawing"), {12000, 6240, 2175, 735},
                       yellow12, [this] { Command2Click(); });
  Frame1 = NewFrame(this, {3360, 6720, 8895, 975}, green);
  Command4 = NewButton(Frame1, QStringLiteral("Save"), {240, 360, 1455, 375},
                       {.font = SansFont(9.75)}, [this] { Command4Click(); });
  Text3 = NewTextBox(Frame1, {1800, 360, 1215, 375}, {}, [this] { Text3Change(); });
  Label5 = NewLabel(Frame1, QStringLiteral("   iterations and input        data to the file"),
                    {3120, 240, 2295, 615}, {.font = SansFont(9.75), .back = kWindowGreen});
  Label6 = NewLabel(Frame1, QString(), {8280, 240, 495, 375},
                    {.back = kWindowGreen, .text = kYellow});
  Text4 = NewTextBox(this, {8880, 7080, 2655, 375}, {}, [this] { Text4Change(); });
  SaveProblem = NewLabel(this, QString(), {12330, 7000, 2580, 780},
                         {.font = SansFont(8.25), .back = kWindowGreen, .text = kWarningRed});
  Command6 = NewButton(this, QStringLiteral("Empirical density      (takes a moment)"),
                       {120, 7560, 2775, 735}, yellow12, [this] { Command6Click(); });
  Command3 = NewButton(this, QStringLiteral("Start again from the beginning"),
                       {5520, 7800, 4455, 495}, yellow12, [this] { Command3Click(); });
  Command5 = NewButton(this, QStringLiteral("Clear image"), {12600, 7800, 2175, 495}, yellow12,
                       [this] { Command5Click(); });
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
  Text4->setText(QFile::decodeName(QByteArray::fromStdString(m_.fileName)));
}

void Form4::SetPlotScale() {
  plots::SetPricePathScale(m_, Picture1->plot());
}

void Form4::ClearSaved() {
  Label6->clear();
  SaveProblem->clear();
  SaveProblem->setToolTip(QString());
}

void Form4::DrawPath(double startPrice, int colour) {
  // A path of `iterations` points ends at the step number of its whole part.
  const std::uint64_t last = WholeSteps(m_.iterations);
  const std::uint64_t steps = last > 0 ? last - 1 : 0;
  LongTask task(this, QStringLiteral("Drawing the price path"), static_cast<double>(steps));
  // The picture is asked to repaint now and then, so a long drawing shows its progress whenever
  // the task lets events through. A cancelled drawing keeps what it drew and ends where it
  // stands, so "Continue drawing" carries on from the last price on the screen.
  QElapsedTimer sinceRepaint;
  sinceRepaint.start();
  const plots::FigureOutcome drawn = plots::DrawFigure(
      plots::kPricePathFigure, m_, Picture1->plot(),
      {.steps = steps, .startPrice = startPrice, .colour = colour, .pathRecord = &lastPath_},
      [&](std::uint64_t stepsDone) {
        if (sinceRepaint.elapsed() >= kRepaintEveryMs) {
          Picture1->update();
          sinceRepaint.restart();
        }
        return task.Step(static_cast<double>(stepsDone));
      });
  // A start taken under one price range can overflow under another: the lognormal window may
  // have changed KK since it was typed, or since the last path ended there. Such a path is not
  // drawn, and the window's message place says why.
  if (drawn.end == plots::FigureOutcome::End::kRefused) {
    SaveProblem->setText(QString::fromStdString(drawn.said.shortReason));
    return;
  }
  ShowStartWarning(startPrice);
  // The pieces after the last repaint show too.
  Picture1->update();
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
  lastPath_.Clear();
  DrawPath(m_.currentValue, kContinueColour);
}

void Form4::Command3Click() {
  GoTo<Form2>();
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

// A start the maps never move (its point lies above 1, or at 1 where both maps keep it) is drawn
// as given; the message place says why the path is a flat line at its start.
void Form4::ShowStartWarning(double startPrice) {
  const Outcome warning = FixedStartWarning(m_, startPrice);
  if (warning.shortReason.empty()) return;
  SaveProblem->setText(QString::fromStdString(warning.shortReason));
  SaveProblem->setToolTip(QString::fromStdString(warning.reason));
}

void Form4::Command5Click() {
  Picture1->Clear();
  lastPath_.Clear();
}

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
  // A start so far beyond the price range that its prices would overflow is refused; the
  // initial value stays as it was and the window's message place says so.
  const double v = ReadNumber(Text1->text());
  if (const Outcome checked = CheckInitialValue(m_, v); checked) {
    m_.initialValue = v;
    ShowStartWarning(v);
  } else {
    SaveProblem->setText(QString::fromStdString(checked.shortReason));
  }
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
  m_.fileName = QFile::encodeName(Text4->text()).toStdString();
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
