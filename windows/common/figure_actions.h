#pragma once
// What a figure (a picture made one by PictureBox::SetFigure) can do besides being looked at:
// be saved as PNG, SVG or PDF through a file dialog, the type by the name's extension, and be
// copied to the clipboard as an image. The ways in are the keyboard shortcuts of every window
// that holds a figure and, where the plot leaves the right button free, its context menu.

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <vector>

#include "model/outcome.h"
#include "plots/figure_theme.h"
#include "windows/common/picture_box.h"

class QWidget;

namespace pricemaps::ui {

// Ctrl+Shift+S saves, Ctrl+Shift+C copies: the plain Ctrl+S and Ctrl+C are left to the text
// boxes and to the run's own "Save".
inline const QKeySequence kSaveFigureKeys{Qt::CTRL | Qt::SHIFT | Qt::Key_S};
inline const QKeySequence kCopyFigureKeys{Qt::CTRL | Qt::SHIFT | Qt::Key_C};
// Ctrl+Shift+A saves the figure framed by axes, ticks, titles and a legend.
inline const QKeySequence kSaveFigureWithAxesKeys{Qt::CTRL | Qt::SHIFT | Qt::Key_A};

// The menu's entries.
inline const QString kSaveFigureEntry = QStringLiteral("Save plot as...");
inline const QString kSaveLargeFigureEntry = QStringLiteral("Save plot at double size...");
inline const QString kSaveFigureWithAxesEntry = QStringLiteral("Save plot with axes...");
inline const QString kCopyFigureEntry = QStringLiteral("Copy plot");

// The tooltip that tells how a figure leaves the window.
QString FigureToolTip(PictureBox::FigureMenu menu);

// How a figure is saved: the plain drawing, or framed by axes (plots/framed_figure.h).
enum class FigureFrame { kPlain, kWithAxes };

// The file types the save dialog offers: for a figure with axes, each in either theme
// (plots/figure_theme.h), the window theme first.
struct FigureFileType {
  QString filter;  // "PNG picture (*.png)"
  QString suffix;  // "png"
  const plots::FigureTheme* theme;
};
std::vector<FigureFileType> FigureFileTypes(FigureFrame frame);

// The name the save dialog proposes: the figure's name with ".png" ("_axes.png" for a figure
// with axes, so that it does not replace the plain one), in the current directory.
QString DefaultFigurePath(const PictureBox& picture, FigureFrame frame = FigureFrame::kPlain);

// Writes the figure to `path` (see plots::WriteFigure and plots::WriteFramedFigure) and says in
// the picture's read-out place that it did, or why not. A figure with axes takes the theme's
// look, its prices from the model of the picture's window.
Outcome SaveFigure(PictureBox& picture, const QString& path, int magnification,
                   FigureFrame frame = FigureFrame::kPlain,
                   const plots::FigureTheme& theme = plots::kWindowTheme);

// Opens the save dialog over the picture's window; the file is written once a name is chosen,
// with axes in the theme of the file type chosen.
void AskAndSaveFigure(PictureBox& picture, int magnification,
                      FigureFrame frame = FigureFrame::kPlain);

// Puts the figure on the clipboard as an image, at its pixel size.
void CopyFigure(PictureBox& picture);

// The context menu of a figure at a global position: save, save at double size, save with
// axes, copy.
void ShowFigureMenu(PictureBox& picture, const QPoint& globalPosition);

// The figure the window's shortcuts act on: the one the pointer was over last (a dialog or a
// button in between does not change it), else the window's first.
PictureBox* FigureToActOn(QWidget* window);

// Gives a window the three shortcuts; they act on FigureToActOn and do nothing in a window
// without figures.
void AddFigureShortcuts(QWidget* window);

}  // namespace pricemaps::ui
