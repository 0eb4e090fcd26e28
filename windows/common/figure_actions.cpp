/*
 * Saves a plot to a file, copies it to the clipboard, and offers both through a context menu and
 * window shortcuts. Menu entries and shortcuts lead to the same two functions, AskAndSaveFigure
 * and CopyFigure; they differ in how the picture is found, since the menu belongs to one picture
 * while a shortcut asks FigureToActOn when pressed. Saving is split in two: the dialog opens
 * without blocking, and SaveFigure runs later from its signal, once a name is accepted. Pictures
 * are therefore held by QPointer across that gap and checked before use.
 */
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
#include "windows/common/form.h"

namespace pricemaps::ui {

namespace {

// The model of the window that shows the picture; none for a picture outside the windows.
const ModelState* ModelOf(const PictureBox& picture) {
  // window() gives the top-level widget above the picture, or the picture itself when it has no
  // parent; the cast yields null unless that is a Form.
  const auto* form = qobject_cast<const Form*>(picture.window());
  return form != nullptr ? &form->Model() : nullptr;
}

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

// The order matters: AskAndSaveFigure takes the default suffix from the first entry, so PNG in the
// window theme has to stay in front. With axes the list has six entries, the three formats in the
// window theme and then the same three in the paper theme.
std::vector<FigureFileType> FigureFileTypes(FigureFrame frame) {
  const struct {
    const char* name;
    const char* suffix;
  } formats[] = {{"PNG picture", "png"}, {"SVG drawing", "svg"}, {"PDF document", "pdf"}};
  std::vector<FigureFileType> types;
  if (frame == FigureFrame::kPlain) {
    for (const auto& f : formats) {
      types.push_back({QStringLiteral("%1 (*.%2)").arg(QLatin1String(f.name), QLatin1String(f.suffix)),
                       QLatin1String(f.suffix), &plots::kWindowTheme});
    }
    return types;
  }
  for (const plots::FigureTheme* theme : {&plots::kWindowTheme, &plots::kPaperTheme}) {
    for (const auto& f : formats) {
      // The theme's name is part of the filter because the dialog reports the choice only as this
      // text; without it both PNG entries would read alike and the theme could not be told from
      // them.
      types.push_back({QStringLiteral("%1, %2 theme (*.%3)")
                           .arg(QLatin1String(f.name), QLatin1String(theme->name.data(), theme->name.size()),
                                QLatin1String(f.suffix)),
                       QLatin1String(f.suffix), theme});
    }
  }
  return types;
}

QString DefaultFigurePath(const PictureBox& picture, FigureFrame frame) {
  const QString ending = frame == FigureFrame::kPlain ? QStringLiteral(".png") : QStringLiteral("_axes.png");
  return QDir::current().filePath(picture.FigureName() + ending);
}

Outcome SaveFigure(PictureBox& picture, const QString& path, int magnification, FigureFrame frame,
                   const plots::FigureTheme& theme) {
  // Anything below 1 counts as 1, so 0 or -3 writes the figure at its normal size.
  const int times = magnification < 1 ? 1 : magnification;
  Outcome written;
  if (frame == FigureFrame::kPlain) {
    written = plots::WriteFigure(picture.plot(), path, times);
  } else {
    plots::FigureLook look;
    look.theme = &theme;
    const ModelState* m = ModelOf(picture);
    // Without a model there are no prices to show: the cells stay.
    if (m == nullptr) look.xInPrice = false;
    const plots::FigureAxes axes = plots::AxesOf(picture.FigureName(), look, m != nullptr ? m->KK : 0);
    // The framed writer is given a size, not a factor: a logical size of 300 × 200 at 2 times is
    // passed as 600 × 400.
    written = plots::WriteFramedFigure(picture.plot(), axes, path, picture.plot().LogicalSize() * times, look);
  }
  if (written) {
    picture.ShowNote(QStringLiteral("Saved ") + QFileInfo(path).fileName(), false);
  } else {
    picture.ShowNote(QString::fromStdString(written.shortReason), true);
  }
  return written;
}

void AskAndSaveFigure(PictureBox& picture, int magnification, FigureFrame frame) {
  const std::vector<FigureFileType> types = FigureFileTypes(frame);
  QStringList filters;
  for (const FigureFileType& type : types) filters << type.filter;
  auto* dialog = new QFileDialog(picture.window(),
                                 frame == FigureFrame::kPlain ? QStringLiteral("Save plot")
                                                              : QStringLiteral("Save plot with axes"),
                                 DefaultFigurePath(picture, frame),
                                 filters.join(QStringLiteral(";;")));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // Set here as well as in the handler below, because filterSelected comes only when the user
  // picks a filter.
  dialog->setDefaultSuffix(types.front().suffix);
  // A name typed without an extension takes the type chosen in the list.
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, types](const QString& filter) {
    for (const FigureFileType& type : types) {
      if (type.filter == filter) dialog->setDefaultSuffix(type.suffix);
    }
  });
  // The picture may be destroyed while the dialog is open; the pointer then turns null and nothing
  // is written.
  QPointer<PictureBox> target(&picture);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [target, magnification, frame, dialog, types](const QString& path) {
                     // The theme of the type chosen; the extension of the name gives the format.
                     const plots::FigureTheme* theme = &plots::kWindowTheme;
                     // The filter is read when the file is accepted. If no entry matches, the
                     // window theme stays.
                     for (const FigureFileType& type : types) {
                       if (type.filter == dialog->selectedNameFilter()) theme = type.theme;
                     }
                     if (target) SaveFigure(*target, path, magnification, frame, *theme);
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
  // popup() returns at once, so the menu lives on the heap and deletes itself on closing.
  menu->popup(globalPosition);
}

PictureBox* FigureToActOn(QWidget* window) {
  PictureBox* chosen = nullptr;
  for (PictureBox* picture : window->findChildren<PictureBox*>()) {
    if (!picture->IsFigure()) continue;
    // The strict comparison keeps the earlier picture on a tie: for values 0, 5, 5 the second is
    // chosen, and if all are equal, the first. Without a figure the result is null.
    if (chosen == nullptr || picture->LastPointedAt() > chosen->LastPointedAt()) chosen = picture;
  }
  return chosen;
}

// The figure is looked up at each key press, not here, so a window may call this before it has any
// pictures, as Form's constructor does. The shortcuts are children of the window and go with it.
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
