#include "windows/common/figure_actions.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

#include "plots/figure_description.h"
#include "plots/figure_file.h"
#include "plots/framed_figure.h"

namespace pricemaps::ui {

namespace {

struct FileType {
  QString filter;
  QString suffix;
};

const FileType kFileTypes[] = {
    {QStringLiteral("PNG picture (*.png)"), QStringLiteral("png")},
    {QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg")},
    {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")},
};

QString Keys(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

}  // namespace

QString FigureToolTip(PictureBox::FigureMenu menu) {
  const QString keys = Keys(kSaveFigureKeys) + QStringLiteral(" saves this plot as PNG, SVG or PDF, ") +
                       Keys(kSaveFigureWithAxesKeys) + QStringLiteral(" with axes, ") +
                       Keys(kCopyFigureKeys) + QStringLiteral(" copies it");
  if (menu == PictureBox::FigureMenu::kOnRightButton) {
    return QStringLiteral("Right button: save or copy this plot. ") + keys + QLatin1Char('.');
  }
  return keys + QLatin1Char('.');
}

QString DefaultFigurePath(const PictureBox& picture, FigureFrame frame) {
  const QString ending = frame == FigureFrame::kPlain ? QStringLiteral(".png") : QStringLiteral("_axes.png");
  return QDir::current().filePath(picture.FigureName() + ending);
}

Outcome SaveFigure(PictureBox& picture, const QString& path, int magnification, FigureFrame frame) {
  const int times = magnification < 1 ? 1 : magnification;
  const Outcome written =
      frame == FigureFrame::kPlain
          ? plots::WriteFigure(picture.plot(), path, times)
          : plots::WriteFramedFigure(picture.plot(), plots::AxesOf(picture.FigureName()), path,
                                     picture.plot().LogicalSize() * times);
  if (written) {
    picture.ShowNote(QStringLiteral("Saved ") + QFileInfo(path).fileName(), false);
  } else {
    picture.ShowNote(QString::fromStdString(written.shortReason), true);
  }
  return written;
}

void AskAndSaveFigure(PictureBox& picture, int magnification, FigureFrame frame) {
  QStringList filters;
  for (const FileType& type : kFileTypes) filters << type.filter;
  auto* dialog = new QFileDialog(picture.window(),
                                 frame == FigureFrame::kPlain ? QStringLiteral("Save plot")
                                                              : QStringLiteral("Save plot with axes"),
                                 DefaultFigurePath(picture, frame),
                                 filters.join(QStringLiteral(";;")));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(kFileTypes[0].suffix);
  // A name typed without an extension takes the type chosen in the list.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
    for (const FileType& type : kFileTypes) {
      if (type.filter == filter) dialog->setDefaultSuffix(type.suffix);
    }
  });
  QPointer<PictureBox> target(&picture);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [target, magnification, frame](const QString& path) {
                     if (target) SaveFigure(*target, path, magnification, frame);
                   });
  dialog->open();
}

void CopyFigure(PictureBox& picture) {
  QGuiApplication::clipboard()->setImage(picture.plot().Image());
  picture.ShowNote(QStringLiteral("Copied"), false);
}

void ShowFigureMenu(PictureBox& picture, const QPoint& globalPosition) {
  auto* menu = new QMenu(&picture);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<PictureBox> target(&picture);
  menu->addAction(kSaveFigureEntry, [target] {
    if (target) AskAndSaveFigure(*target, 1);
  });
  menu->addAction(kSaveLargeFigureEntry, [target] {
    if (target) AskAndSaveFigure(*target, 2);
  });
  menu->addAction(kSaveFigureWithAxesEntry, [target] {
    if (target) AskAndSaveFigure(*target, 1, FigureFrame::kWithAxes);
  });
  menu->addAction(kCopyFigureEntry, [target] {
    if (target) CopyFigure(*target);
  });
  menu->popup(globalPosition);
}

PictureBox* FigureToActOn(QWidget* window) {
  PictureBox* chosen = nullptr;
  for (PictureBox* picture : window->findChildren<PictureBox*>()) {
    if (!picture->IsFigure()) continue;
    if (chosen == nullptr || picture->LastPointedAt() > chosen->LastPointedAt()) chosen = picture;
  }
  return chosen;
}

void AddFigureShortcuts(QWidget* window) {
  auto* save = new QShortcut(kSaveFigureKeys, window);
  QObject::connect(save, &QShortcut::activated, window, [window] {
    if (PictureBox* picture = FigureToActOn(window)) AskAndSaveFigure(*picture, 1);
  });
  auto* framed = new QShortcut(kSaveFigureWithAxesKeys, window);
  QObject::connect(framed, &QShortcut::activated, window, [window] {
    if (PictureBox* picture = FigureToActOn(window)) {
      AskAndSaveFigure(*picture, 1, FigureFrame::kWithAxes);
    }
  });
  auto* copy = new QShortcut(kCopyFigureKeys, window);
  QObject::connect(copy, &QShortcut::activated, window, [window] {
    if (PictureBox* picture = FigureToActOn(window)) CopyFigure(*picture);
  });
}

}  // namespace pricemaps::ui
