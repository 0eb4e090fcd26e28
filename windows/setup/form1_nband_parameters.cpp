#include "windows/setup/form1_nband_parameters.h"

#include <QApplication>

#include "maps/rebuild_model.h"
#include "model/input_rules.h"
#include "windows/common/geometry.h"
#include "windows/common/number_text.h"
#include "windows/common/palette.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/setup/form11_help.h"

namespace pricemaps::ui {

namespace {

CaptionLabel* NewLabel(const QString& caption, QWidget* parent, int left, int top, int width,
                       int height) {
  auto* label = new CaptionLabel(caption, parent);
  PlaceTwips(label, left, top, width, height);
  return label;
}

CaptionLabel* NewPaleLabel(const QString& caption, QWidget* parent, int left, int top, int width,
                           int height) {
  CaptionLabel* label = NewLabel(caption, parent, left, top, width, height);
  SetBackColour(label, kPaleYellow);
  return label;
}

QLineEdit* NewBox(QWidget* parent, int left, int top, int width, int height) {
  auto* box = new QLineEdit(parent);
  PlaceTwips(box, left, top, width, height);
  return box;
}

CaptionButton* NewButton(const QString& caption, QWidget* parent, int left, int top, int width,
                         int height) {
  auto* button = new CaptionButton(caption, parent);
  PlaceTwips(button, left, top, width, height);
  return button;
}

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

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
  const QFont bold975 = SansFont(9.75);
  const QFont bold825 = SansFont(8.25);

  Label5 = NewPaleLabel(QStringLiteral("    n=2s+1 <= NN   The fraction  s/NN is the maximal "
                                       "proportional increase/decrease of the stock price"),
                        this, 120, 120, 9135, 375);
  Label1 = NewPaleLabel(QStringLiteral("   0 < s <= 13"), this, 120, 600, 1455, 375);
  Label1->setFont(bold975);
  Text1 = NewBox(this, 1680, 600, 855, 375);
  Command2 = NewButton(QStringLiteral("Larger s and graphical design of c's and d's "), this, 3000,
                       720, 3975, 735);
  Command2->setFont(bold825);
  Label6 = NewPaleLabel(QStringLiteral("   NN ="), this, 7320, 600, 855, 375);
  Label6->setFont(bold975);
  Text4 = NewBox(this, 8280, 600, 855, 375);
  SetBackColour(Text4, kPaleYellow);
  Text4->setFont(bold975);
  Label7 = NewPaleLabel(QStringLiteral("   Not to be changed !!!"), this, 7320, 1080, 1815, 375);
  Label8 = NewPaleLabel(QStringLiteral("    c's and d's are technical parameters, small correspond "
                                       "to stable market conditions, large correspond to volatile "
                                       "conditions"),
                        this, 120, 1680, 9135, 375);
  Label4 = NewPaleLabel(Blanks(19) + QStringLiteral("c1 + c2 + ..... + c13 < 1"), this, 2520, 2160,
                        4335, 375);
  Label4->setFont(bold975);
  for (int k = 0; k <= 12; ++k) {
    Label2[k] = NewPaleLabel(CoefficientCaption(QLatin1Char('c'), k + 1), this, 120 + 720 * k,
                             2640, 615, 375);
    Text2[k] = NewBox(this, 120 + 720 * k, 3120, 615, 375);
  }
  Label10 = NewPaleLabel(Blanks(33) + QStringLiteral("0 < d_i < 1"), this, 2520, 3720, 4335, 375);
  Label10->setFont(bold975);
  for (int k = 13; k <= 25; ++k) {
    Label2[k] = NewPaleLabel(CoefficientCaption(QLatin1Char('d'), k - 12), this,
                             120 + 720 * (k - 13), 4200, 615, 375);
    Text2[k] = NewBox(this, 120 + 720 * (k - 13), 4680, 615, 375);
  }
  Label9 = NewPaleLabel(QStringLiteral("Random map parameter  0 <= alpha <= 1 ,") + Blanks(44) +
                            QStringLiteral("smaller alpha : the map more probable to go UP,") +
                            Blanks(24) +
                            QStringLiteral("larger alpha : the map more probable to go DOWN"),
                        this, 120, 5280, 4455, 735);
  Text5 = NewBox(this, 6240, 5280, 3135, 615);
  Text5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text5->setReadOnly(true);  // it only shows the warnings
  SetTextColour(Text5, kWarningRed);
  Command3 = NewButton(QStringLiteral("Change alpha to"), this, 120, 6120, 1695, 615);
  Command3->setFont(bold825);
  Text3 = NewBox(this, 1920, 6240, 855, 375);
  SetBackColour(Text3, QColor(255, 255, 255));
  Label3 = NewPaleLabel(QStringLiteral(" 0 < alpha < 1"), this, 1920, 6720, 1575, 375);
  Label3->setFont(bold975);
  // These two labels keep the label default, the button face.
  Label11 = NewLabel(QStringLiteral(" Change all c's to"), this, 4800, 6240, 1695, 375);
  SetBackColour(Label11, QApplication::palette().color(QPalette::Button));
  Label11->setFont(bold825);
  Text7 = NewBox(this, 6600, 6240, 615, 375);
  Label12 = NewLabel(QStringLiteral(" Change all d's to"), this, 4800, 6720, 1695, 375);
  SetBackColour(Label12, QApplication::palette().color(QPalette::Button));
  Label12->setFont(bold825);
  Text6 = NewBox(this, 6600, 6720, 615, 375);
  Command1 = NewButton(QStringLiteral("Done"), this, 8280, 6000, 975, 975);
  Command4 = NewButton(QStringLiteral("HELP"), this, 7440, 6720, 735, 375);
  Command4->setFont(bold825);

  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1Change(); });
  for (int k = 0; k < kBoxes; ++k) {
    connect(Text2[k], &QLineEdit::textChanged, this, [this, k] { Text2Change(k); });
  }
  connect(Text3, &QLineEdit::textChanged, this, [this] { Text3Change(); });
  connect(Text6, &QLineEdit::textChanged, this, [this] { Text6Change(); });
  connect(Text7, &QLineEdit::textChanged, this, [this] { Text7Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4Click(); });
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
  if (const Outcome checked = CheckS(v, kTypedSBelow); checked) {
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
  } else {
    ShowWarning(checked);
  }
}

void Form1::Command1Click() {
  RebuildModel(m_);
  registry_.Close<Form1>();
  registry_.Show<Form3>();
}

void Form1::Command2Click() {
  // The graphical design window for a larger s is not part of the program yet; the user stays
  // here, with the values edited so far kept, and is told so.
  Text5->setText(QStringLiteral("The graphical design window is not available yet  !!!"));
}

void Form1::Command3Click() {
  for (int i = 1; i <= NN; ++i) m_.alphaN(i) = m_.alpha;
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
