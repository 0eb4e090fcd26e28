// Every figure of the windows on real widgets: the read-out of the point under the pointer in the
// plot's own terms, saving by the keyboard and the file dialog in each format, the context menu
// where the right button is free, copying to the clipboard, and the tooltip that tells the way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QToolTip>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "support/batch_run.h"
#include "model/node_table.h"
#include "model/uneven_scale.h"
#include "plots/figure_description.h"
#include "plots/palette.h"
#include "plots/framed_figure.h"
#include "support/framed_files.h"
#include "support/plot_files.h"
#include "support/window_test.h"
#include "windows/common/figure_actions.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/setup/form8_cd_design.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

using plots::testing::ListedStrokes;
using plots::testing::ReadPdf;
using plots::testing::ReadSvg;

struct FigureCase {
  const char* name;    // the figure's name, its default file name without ".png"
  bool menu;           // the right button opens the figure's menu
  // Opens the window, draws its figure and hands back its picture.
  std::function<PictureBox*(WindowRegistry&, ModelState&)> open;
  double x, y;          // a user point
  const char* pattern;  // the pointer line of the read-out there, its two numbers captured
  double readX, readY;  // the numbers it must tell, within
  double toleranceX, toleranceY;
  // The batch tool's arguments that draw the same figure, before the file name; none where the
  // tool has no such figure.
  std::vector<std::string> batch;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

template <class F>
F& Shown(WindowRegistry& windows) {
  F& form = windows.Show<F>();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  return form;
}

std::vector<FigureCase> Cases() {
  return {
      {"lognormal", true,
       [](WindowRegistry& w, ModelState&) { return Shown<Form2>(w).Picture1; }, 57, 0.01,
       "\\npointer: cell (\\S+)   probability (\\S+)$", 57, 0.01, 1, 0.0001, {"plot", "target"}},
      {"map_graphs", false,
       [](WindowRegistry& w, ModelState&) {
         Form3& form = Shown<Form3>(w);
         Click(form.Command1);
         return form.Picture1;
       },
       0.25, 0.6, "\\npointer: x (\\S+)   map value (\\S+)$", 0.25, 0.6, 0.003, 0.003, {"plot", "maps"}},
      {"price_paths", true,
       [](WindowRegistry& w, ModelState&) {
         Form4& form = Shown<Form4>(w);
         Click(form.Command1);
         return form.Picture1;
       },
       // "Draw" draws 1000 points: 999 steps.
       500, 10, "\\npointer: step (\\S+)   price (\\S+)$", 500, 10, 2, 0.1, {"plot", "path", "999"}},
      {"empirical_density", true,
       [](WindowRegistry& w, ModelState&) {
         // The counts of the price modelling window's button; that window then goes, so that
         // the pointer finds the density window alone.
         Click(Shown<Form4>(w).Command6);
         w.Close<Form4>();
         LetClosedWindowsGo();
         Form5& form = Shown<Form5>(w);
         Click(form.Command1);
         return form.Picture1;
       },
       100, 1000, "\\npointer: cell (\\S+)   count (\\S+)$", 100, 1000, 1, 8,
       {"plot", "density", std::to_string(Form4::kEmpiricalSteps)}},
      {"up_probability", true,
       [](WindowRegistry& w, ModelState&) {
         Form6& form = Shown<Form6>(w);
         Click(form.Command1);
         return form.Picture1;
       },
       10, 0.5, "\\npointer: price (\\S+)   value (\\S+)$", 10, 0.5, 0.05, 0.005, {"plot", "upprob"}},
      {"alpha_function", true,
       [](WindowRegistry& w, ModelState&) {
         Form9& form = Shown<Form9>(w);
         Click(form.Command4);
         form.Picture1MouseDown(Qt::LeftButton, 5, 0.3);
         form.Picture1MouseDown(Qt::LeftButton, 15, 0.7);
         return form.Picture1;
       },
       10, 0.5, "\\npointer: price (\\S+)   value (\\S+)$", 10, 0.5, 0.05, 0.005, {}},
      // On the uneven scale the read-out tells the value: at the height 0.25 that is 0.05.
      {"c_coefficients", true,
       [](WindowRegistry& w, ModelState&) { return Shown<Form8>(w).Picture1; }, 2.5, 0.25,
       "\\npointer: column (\\S+)   c (\\S+)$", 3, 0.05, 0, 0.002, {"plot", "coefficients"}},
      {"d_coefficients", true,
       [](WindowRegistry& w, ModelState&) { return Shown<Form8>(w).Picture2; }, 6.5, 0.75,
       "\\npointer: column (\\S+)   d (\\S+)$", 7, 0.75, 0, 0.01,
       {"plot", "coefficients", "--coefficients", "d"}},
  };
}

class FigureActions : public BuiltModelTest, public ::testing::WithParamInterface<FigureCase> {
 protected:
  PictureBox* OpenFigure() {
    PictureBox* picture = GetParam().open(windows, state);
    EXPECT_TRUE(picture->IsFigure());
    EXPECT_GT(picture->LineCount(), 0);
    return picture;
  }

  // Saves through the window's shortcut with the pointer over the picture, answering the dialog
  // with `path`; returns the name the dialog proposed.
  QString SaveByKeyboard(PictureBox* picture, const QString& path) {
    // A window's shortcuts work while it is the active window, as again after the last dialog.
    QWidget* window = picture->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseMove(picture, picture->rect().center());
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    return AnswerDialog(picture, path);
  }

  static QString AnswerDialog(PictureBox* picture, const QString& path) {
    auto* dialog = picture->window()->findChild<QFileDialog*>();
    if (dialog == nullptr) {
      ADD_FAILURE() << "no save dialog";
      return {};
    }
    const QString proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    // The dialog goes once it has closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return proposed;
  }

  QTemporaryDir dir;
};

double Captured(const QRegularExpressionMatch& match, int n) {
  bool ok = false;
  const double v = match.captured(n).toDouble(&ok);
  EXPECT_TRUE(ok) << match.captured(n).toStdString();
  return v;
}

TEST_P(FigureActions, ReadOutTellsThePointUnderThePointerWithoutDrawing) {
  const FigureCase& c = GetParam();
  PictureBox* picture = OpenFigure();
  const QImage before = picture->Image().copy();
  EXPECT_TRUE(picture->ShownReadOut().isEmpty());

  QTest::mouseMove(picture, picture->ToPixel(c.x, c.y).toPoint());
  const QString shown = picture->ShownReadOut();
  const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(c.pattern)).match(shown);
  ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
  EXPECT_NEAR(Captured(match, 1), c.readX, c.toleranceX) << shown.toStdString();
  EXPECT_NEAR(Captured(match, 2), c.readY, c.toleranceY) << shown.toStdString();
  // The read-out lies over the picture; the drawing itself is untouched.
  EXPECT_EQ(picture->Image(), before);
}

TEST_P(FigureActions, SavedByTheKeyboardInEachFormatHoldsThePicture) {
  const FigureCase& c = GetParam();
  PictureBox* picture = OpenFigure();
  const auto listed = ListedStrokes(picture->plot());
  ASSERT_FALSE(listed.lines.empty());

  const QString png = dir.filePath(QStringLiteral("figure.png"));
  EXPECT_EQ(SaveByKeyboard(picture, png), QString::fromLatin1(c.name) + QStringLiteral(".png"));
  EXPECT_EQ(picture->ShownReadOut(), QStringLiteral("Saved figure.png"));
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
            picture->Image().convertToFormat(QImage::Format_RGB32));

  const QString svg = dir.filePath(QStringLiteral("figure.svg"));
  SaveByKeyboard(picture, svg);
  const auto svgFigure = ReadSvg(svg);
  ASSERT_TRUE(svgFigure.valid);
  EXPECT_EQ(svgFigure.strokes.lines, listed.lines);
  EXPECT_EQ(svgFigure.strokes.points.size(), listed.points.size());

  const QString pdf = dir.filePath(QStringLiteral("figure.pdf"));
  SaveByKeyboard(picture, pdf);
  const auto pdfFigure = ReadPdf(pdf);
  EXPECT_EQ(pdfFigure.pages, 1);
  EXPECT_EQ(pdfFigure.strokes.lines, listed.lines);

  // Another extension writes nothing and says why, in red.
  const QString text = dir.filePath(QStringLiteral("figure.txt"));
  SaveByKeyboard(picture, text);
  EXPECT_FALSE(QFileInfo::exists(text));
  EXPECT_EQ(picture->ShownReadOut(), QStringLiteral("Not saved: the name must end in .png, .svg or .pdf"));
}

TEST_P(FigureActions, RightButtonMenuWhereItIsFreeAndTheTooltipSaysHow) {
  const FigureCase& c = GetParam();
  PictureBox* picture = OpenFigure();
  EXPECT_TRUE(picture->toolTip().contains(kSaveFigureKeys.toString(QKeySequence::NativeText)));
  EXPECT_TRUE(picture->toolTip().contains(kCopyFigureKeys.toString(QKeySequence::NativeText)));
  EXPECT_TRUE(picture->toolTip().contains(kSaveFigureWithAxesKeys.toString(QKeySequence::NativeText)));
  EXPECT_EQ(picture->toolTip().contains(QStringLiteral("Right button")), c.menu);

  QApplication::clipboard()->clear();
  const QPoint middle = picture->rect().center();
  QTest::mouseClick(picture, Qt::RightButton, {}, middle);
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, middle, picture->mapToGlobal(middle));
  QApplication::sendEvent(picture, &menuEvent);
  auto* menu = picture->findChild<QMenu*>();
  if (!c.menu) {
    EXPECT_EQ(menu, nullptr);
    picture->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(picture->window()));
    QTest::keyClick(picture->window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  } else {
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions()) entries << action->text();
    EXPECT_EQ(entries, QStringList({kSaveFigureEntry, kSaveLargeFigureEntry,
                                    kSaveFigureWithAxesEntry, kCopyFigureEntry}));
    menu->actions().at(3)->trigger();
  }
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            picture->Image().convertToFormat(QImage::Format_RGB32));

  if (c.menu) {
    // At double size the PNG has twice the pixels each way.
    const QString png = dir.filePath(QStringLiteral("large.png"));
    menu->actions().at(1)->trigger();
    AnswerDialog(picture, png);
    EXPECT_EQ(QImage(png).size(), picture->Image().size() * 2);

    // With axes, from the menu (a new one: the dialog's end let the last one go): the dialog
    // says so and proposes a name of its own.
    QApplication::sendEvent(picture, &menuEvent);
    QMenu* again = nullptr;
    for (QMenu* m : picture->findChildren<QMenu*>()) {
      if (m->isVisible()) again = m;
    }
    ASSERT_NE(again, nullptr);
    again->actions().at(2)->trigger();
    auto* dialog = picture->window()->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save plot with axes"));
    const QString framed = dir.filePath(QStringLiteral("framed.png"));
    EXPECT_EQ(AnswerDialog(picture, framed), QString::fromLatin1(c.name) + QStringLiteral("_axes.png"));
    EXPECT_EQ(QImage(framed).size(), picture->plot().LogicalSize());
  }
}

// Ctrl+Shift+A saves the figure framed by axes: the same drawing inside, the axes' titles and
// numbers as text in the SVG, the PDF's fonts embedded; the plain files stay without text.
TEST_P(FigureActions, SavedWithAxesByTheKeyboard) {
  const FigureCase& c = GetParam();
  PictureBox* picture = OpenFigure();
  const plots::FigureAxes axes = plots::AxesOf(QString::fromLatin1(c.name));
  const auto save = [&](const QString& path) {
    QWidget* window = picture->window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseMove(picture, picture->rect().center());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    return AnswerDialog(picture, path);
  };
  const QString svg = dir.filePath(QStringLiteral("framed.svg"));
  EXPECT_EQ(save(svg), QString::fromLatin1(c.name) + QStringLiteral("_axes.png"));
  EXPECT_EQ(picture->ShownReadOut(), QStringLiteral("Saved framed.svg"));
  const QStringList texts = plots::testing::SvgTexts(svg);
  EXPECT_TRUE(texts.contains(axes.x.title)) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(axes.y.title)) << texts.join('|').toStdString();
  // The ticks in the plot's own terms, as the axes give them over the plot's scale.
  const plots::Plot& plot = picture->plot();
  const plots::FrameTicks ticks = plots::TicksOfFrame(plot, axes, QSizeF(plot.LogicalSize()));
  EXPECT_GE(ticks.x.size(), 2u);
  EXPECT_GE(ticks.y.size(), 2u);
  for (const auto& tick : ticks.x) EXPECT_TRUE(texts.contains(tick.label)) << tick.label.toStdString();
  for (const auto& tick : ticks.y) EXPECT_TRUE(texts.contains(tick.label)) << tick.label.toStdString();
  // The drawing inside is the plain figure's, lines and all.
  EXPECT_GE(ReadSvg(svg).strokes.lines.size(), ListedStrokes(plot).lines.size());

  const QString pdf = dir.filePath(QStringLiteral("framed.pdf"));
  save(pdf);
  const auto fonts = plots::testing::PdfFonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const auto& font : fonts) EXPECT_TRUE(font.embedded) << font.name.toStdString();

  const QString png = dir.filePath(QStringLiteral("framed.png"));
  save(png);
  const QImage image(png);
  EXPECT_EQ(image.size(), plot.LogicalSize());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
}

// The dialog of a figure with axes offers each format in either theme: the paper theme's file
// has a white plot area with the drawing's lines on it, while the window keeps its own look.
TEST_P(FigureActions, SavedWithAxesInThePaperTheme) {
  const FigureCase& c = GetParam();
  PictureBox* picture = OpenFigure();
  QWidget* window = picture->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::mouseMove(picture, picture->rect().center());
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  auto* dialog = window->findChild<QFileDialog*>();
  ASSERT_NE(dialog, nullptr);
  const QString paper = QStringLiteral("PNG picture, paper theme (*.png)");
  EXPECT_EQ(dialog->nameFilters().size(), 6) << dialog->nameFilters().join('|').toStdString();
  EXPECT_EQ(dialog->nameFilters().front(), QStringLiteral("PNG picture, window theme (*.png)"));
  ASSERT_TRUE(dialog->nameFilters().contains(paper));
  dialog->selectNameFilter(paper);
  const QString png = dir.filePath(QStringLiteral("paper.png"));
  AnswerDialog(picture, png);
  const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), picture->plot().LogicalSize()) << c.name;
  long windowBlue = 0, coloured = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      windowBlue += colour == pricemaps::kPlotBackground;
      coloured += colour.hsvSaturation() > 100;
    }
  }
  EXPECT_EQ(windowBlue, 0) << c.name;
  EXPECT_GT(coloured, 20) << c.name << ": the drawing's lines in the paper's colours";
  // The window's own picture is as it was.
  bool windowLook = false;
  for (int y = 0; y < picture->height() && !windowLook; y += 3) {
    for (int x = 0; x < picture->width() && !windowLook; x += 3) windowLook = picture->PixelColour(x, y) == pricemaps::kPlotBackground;
  }
  EXPECT_TRUE(windowLook) << c.name;
}

// The batch tool draws the window's figure with the same routine on the same model: its files
// hold the window's picture, pixel for pixel, and the window's lines.
TEST_P(FigureActions, TheBatchToolWritesTheSameFigure) {
  const FigureCase& c = GetParam();
  if (c.batch.empty()) GTEST_SKIP() << "the batch tool draws no " << c.name;
  PictureBox* picture = OpenFigure();
  const auto listed = ListedStrokes(picture->plot());
  for (const char* extension : {"png", "svg", "pdf"}) {
    std::vector<std::string> args = c.batch;
    args.push_back(dir.filePath(QStringLiteral("batch.") + QLatin1String(extension)).toStdString());
    const pricemaps::testing::BatchRun run = pricemaps::testing::RunBatchOn(args);
    ASSERT_EQ(run.status, 0) << extension << ": " << run.err;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("batch.png"))).convertToFormat(QImage::Format_RGB32),
            picture->Image().convertToFormat(QImage::Format_RGB32));
  const auto svg = ReadSvg(dir.filePath(QStringLiteral("batch.svg")));
  EXPECT_EQ(svg.strokes.lines, listed.lines);
  EXPECT_EQ(svg.strokes.points.size(), listed.points.size());
  EXPECT_EQ(ReadPdf(dir.filePath(QStringLiteral("batch.pdf"))).strokes.lines, listed.lines);
}

// Pictures of each figure with its read-out and its tooltip, as the user sees them on the screen
// (the tooltip is a window of its own, so the screen is grabbed). Taken only when
// PRICEMAPS_SCREENSHOT_DIR names a folder (see ScreenshotFolder).
TEST_P(FigureActions, Screenshot) {
  const FigureCase& c = GetParam();
  const QString folder = ScreenshotFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "PRICEMAPS_SCREENSHOT_DIR is not set";
  PictureBox* picture = OpenFigure();
  QWidget* window = picture->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QPoint at = picture->ToPixel(c.x, c.y).toPoint();
  QTest::mouseMove(picture, at);
  QToolTip::showText(picture->mapToGlobal(at), picture->toolTip(), picture);
  QTest::qWait(300);
  QRect area = window->frameGeometry();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->inherits("QTipLabel")) area |= top->frameGeometry();
  }
  const QImage shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral("-read-out.png"))));
  QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(Windows, FigureActions, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In a window of two figures the shortcut acts on the one under the pointer.
TEST_F(BuiltModelTest, TheShortcutSavesTheFigureUnderThePointer) {
  Form8& form = Open<Form8>();
  QTest::mouseMove(form.Picture2, form.Picture2->rect().center());
  EXPECT_EQ(FigureToActOn(&form), form.Picture2);
  QTest::mouseMove(form.Picture1, form.Picture1->rect().center());
  EXPECT_EQ(FigureToActOn(&form), form.Picture1);
}

}  // namespace
}  // namespace pricemaps::ui::testing
