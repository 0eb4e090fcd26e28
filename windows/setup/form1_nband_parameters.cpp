#include "windows/setup/form1_nband_parameters.h"

#include <QApplication>

#include "maps/rebuild_model.h"
#include "model/input_rules.h"
#include "model/uniform_alpha.h"
#include "windows/common/controls.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "plots/palette.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form11_help.h"
#include "windows/setup/form8_cd_design.h"

namespace pricemaps::ui {

namespace {

// "     c1", "    c2", ...: five blanks before the names of the first and third coefficient,
// four before all others.
QString CoefficientCaption(QChar letter, int j) {
  return Blanks(j == 1 || j == 3 ? 5 : 4) + letter + QString::number(j);
}

}  // namespace

// The system's window-background colour is that of text boxes (their base); the grey-text
// colour is the colour of disabled text, which reads as grey on every palette.
QColor Form1::InUseColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

QColor Form1::NotInUseColour() {
  return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

Form1::Form1(WindowRegistry& registry, ModelState& state) : Form(registry, state) {
  setWindowTitle(QStringLiteral("   n-Band  Model Parameters "));
  SetClientSizeTwips(this, 9510, 7230);
  SetBackColour(this, kWindowGreen);
  const Look pale{.back = kPaleYellow};
  const Look pale975{.font = SansFont(9.75), .back = kPaleYellow};
  const Look bold825{.font = SansFont(8.25)};
  // These two labels keep the label default, the button face.
  const Look buttonFace825{.font = SansFont(8.25),
                           .back = QApplication::palette().color(QPalette::Button)};

  Label5 = NewLabel(this, QStringLiteral("    n=2s+1 <= NN   The fraction  s/NN is the maximal "
                                         "proportional increase/decrease of the stock price"),
                    {120, 120, 9135, 375}, pale);
  Label1 = NewLabel(this, QStringLiteral("   0 < s <= 13"), {120, 600, 1455, 375}, pale975);
  Text1 = NewTextBox(this, {1680, 600, 855, 375}, {}, [this] { Text1Change(); });
  Command2 = NewButton(this, QStringLiteral("Larger s and graphical design of c's and d's "),
                       {3000, 720, 3975, 735}, bold825, [this] { Command2Click(); });
  Label6 = NewLabel(this, QStringLiteral("   NN ="), {7320, 600, 855, 375}, pale975);
  Text4 = NewTextBox(this, {8280, 600, 855, 375}, pale975);
  Label7 =
      NewLabel(this, QStringLiteral("   Not to be changed !!!"), {7320, 1080, 1815, 375}, pale);
  Label8 = NewLabel(this, QStringLiteral("    c's and d's are technical parameters, small "
                                         "correspond to stable market conditions, large "
                                         "correspond to volatile conditions"),
                    {120, 1680, 9135, 375}, pale);
  Label4 = NewLabel(this, Blanks(19) + QStringLiteral("c1 + c2 + ..... + c13 < 1"),
                    {2520, 2160, 4335, 375}, pale975);
  for (int k = 0; k <= 12; ++k) {
    Label2[k] = NewLabel(this, CoefficientCaption(QLatin1Char('c'), k + 1),
                         {120 + 720 * k, 2640, 615, 375}, pale);
    Text2[k] =
        NewTextBox(this, {120 + 720 * k, 3120, 615, 375}, {}, [this, k] { Text2Change(k); });
  }
  Label10 = NewLabel(this, Blanks(33) + QStringLiteral("0 < d_i < 1"), {2520, 3720, 4335, 375},
                     pale975);
  for (int k = 13; k <= 25; ++k) {
    Label2[k] = NewLabel(this, CoefficientCaption(QLatin1Char('d'), k - 12),
                         {120 + 720 * (k - 13), 4200, 615, 375}, pale);
    Text2[k] = NewTextBox(this, {120 + 720 * (k - 13), 4680, 615, 375}, {},
                          [this, k] { Text2Change(k); });
  }
  Label9 = NewLabel(this,
                    QStringLiteral("Random map parameter  0 <= alpha <= 1 ,") + Blanks(44) +
                        QStringLiteral("smaller alpha : the map more probable to go UP,") +
                        Blanks(24) +
                        QStringLiteral("larger alpha : the map more probable to go DOWN"),
                    {120, 5280, 4455, 735}, pale);
  Text5 = NewTextBox(this, {6240, 5280, 3135, 615}, {.text = kWarningRed});
  Text5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text5->setReadOnly(true);  // it only shows the warnings
  Command3 = NewButton(this, QStringLiteral("Change alpha to"), {120, 6120, 1695, 615}, bold825,
                       [this] { Command3Click(); });
  Text3 = NewTextBox(this, {1920, 6240, 855, 375}, {.back = QColor(255, 255, 255)},
                     [this] { Text3Change(); });
  Label3 = NewLabel(this, QStringLiteral(" 0 < alpha < 1"), {1920, 6720, 1575, 375}, pale975);
  Label11 = NewLabel(this, QStringLiteral(" Change all c's to"), {4800, 6240, 1695, 375},
                     buttonFace825);
  Text7 = NewTextBox(this, {6600, 6240, 615, 375}, {}, [this] { Text7Change(); });
  Label12 = NewLabel(this, QStringLiteral(" Change all d's to"), {4800, 6720, 1695, 375},
                     buttonFace825);
  Text6 = NewTextBox(this, {6600, 6720, 615, 375}, {}, [this] { Text6Change(); });
  Command1 = NewButton(this, QStringLiteral("Done"), {8280, 6000, 975, 975}, {},
                       [this] { Command1Click(); });
  Command4 = NewButton(this, QStringLiteral("HELP"), {7440, 6720, 735, 375}, bold825,
                       [this] { Command4Click(); });
}

void Form1::FormLoad() {
  SetBoxText(Text1, NumberText(m_.s));
  for (int k = 0; k <= 12; ++k) SetBoxText(Text2[k], NumberText(m_.c(k + 1)));
  for (int k = 13; k <= 25; ++k) SetBoxText(Text2[k], NumberText(m_.d(k - 12)));
  SetBoxText(Text3, NumberText(m_.alpha));
  Text4->setText(QStringLiteral("200"));
  Text5->setText(QString());
}

void Form1::Text1Change() {
  Text5->setText(QString());
  const double v = ReadNumber(Text1->text());
  if (const Outcome checked = CheckS(m_, v, kTypedSBelow); checked) {
    m_.s = SOf(v);
    ColourBoxes();
  } else {
    ShowWarning(checked);
  }
}

void Form1::Text2Change(int index) {
  Text5->setText(QString());
  const double v = ReadNumber(Text2[index]->text());
  if (index <= 12) {
    const int j = index + 1;
    if (const Outcome checked = CheckC(m_, j, v); checked) {
      m_.c(j) = v;
    } else {
      ShowWarning(checked);
    }
  } else {
    const int j = index - 12;
    if (const Outcome checked = CheckD(v); checked) {
      m_.d(j) = v;
    } else {
      ShowWarning(checked);
    }
  }
}

void Form1::Text3Change() {
  Text5->setText(QString());
  const double v = ReadNumber(Text3->text());
  if (const Outcome checked = CheckAlpha(v); checked) {
    m_.alpha = v;
  } else {
    ShowWarning(checked);
  }
}

void Form1::Text6Change() {
  const double v = ReadNumber(Text6->text());
  if (const Outcome checked = CheckEveryD(v); checked) {
    for (int i = 1; i <= m_.s; ++i) {
      m_.d(i) = v;
      if (i <= 13) SetBoxText(Text2[i + 12], NumberText(v));  // a wider band has no more boxes
    }
    KeepCommonValue(m_.d, v);
  } else {
    ShowWarning(checked);
  }
}

void Form1::Text7Change() {
  const double v = ReadNumber(Text7->text());
  if (const Outcome checked = CheckEveryC(m_, v); checked) {
    for (int i = 1; i <= m_.s; ++i) {
      m_.c(i) = v;
      if (i <= 13) SetBoxText(Text2[i - 1], NumberText(v));  // a wider band has no more boxes
    }
    KeepCommonValue(m_.c, v);
  } else {
    ShowWarning(checked);
  }
}

// Each box written above runs its own handler, which stores the value as the box shows it (15
// digits) when its rule takes it against the coefficients of that moment, while the later slots
// still hold their old values. A value of more digits could so leave a mixture of the common
// value and its rounding whose sum reaches 1. The common value is the one its rule judged, so
// every coefficient in use ends with it, and the message place, where a box may have refused its
// rounding, is cleared as for any accepted input.
void Form1::KeepCommonValue(Table<double, 0, kMaxS>& coefficients, double v) {
  for (int i = 1; i <= m_.s; ++i) coefficients(i) = v;
  Text5->setText(QString());
}

void Form1::Command1Click() {
  RebuildModel(m_);
  GoTo<Form3>();
}

// No rebuild: the values edited here stay in the model and are what the design window shows.
void Form1::Command2Click() { GoTo<Form8>(); }

void Form1::Command3Click() {
  CopyAlphaToAlphaFunction(m_);
}

void Form1::Command4Click() { registry_.Show<Form11>(); }

void Form1::ShowWarning(const Outcome& refused) {
  Text5->setText(QString::fromStdString(refused.shortReason));
}

void Form1::ColourBoxes() {
  for (int k = 0; k <= 12; ++k) {
    const QColor colour = k < m_.s ? InUseColour() : NotInUseColour();
    SetBackColour(Text2[k], colour);
    SetBackColour(Text2[k + 13], colour);
  }
}

}  // namespace pricemaps::ui
