#pragma once
// The widget that shows a plot. It owns a Plot sized to the widget at the widget's device pixel
// ratio, paints the plot's image, and reports mouse presses with the button and the user
// coordinates of the press. The window code draws through the plot's own calls, forwarded here,
// and hands plot() to the drawing routines of plots/.
//
// A picture made a figure (SetFigure) can also leave the window: it is saved as PNG, SVG or PDF
// and copied to the clipboard (windows/common/figure_actions.h), and while the mouse is over it a
// small read-out in its top corner tells the value of what is drawn at the pointer's place and
// the pointer's own position, in the plot's own terms (plots/read_outs.h). The read-out is a
// label laid over the picture, never part of the drawing.

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "plots/plot.h"
#include "plots/read_outs.h"

class QLabel;

namespace pricemaps::ui {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  using MouseDownHandler = std::function<void(Qt::MouseButton button, float x, float y)>;
  // The read-out of a point over the plot, which it is handed with the point.
  using ReadOut =
      std::function<QString(const plots::Plot& plot, const plots::PointerPoint& point)>;

  // Whether the right button opens the figure's menu (save, save at double size, save with
  // axes, copy). A window whose plot takes right-button presses itself keeps only the keyboard
  // shortcuts.
  enum class FigureMenu { kOnRightButton, kShortcutsOnly };

  explicit PictureBox(QWidget* parent = nullptr);

  // The plot shown, at the widget's present size; drawing on it repaints the widget.
  plots::Plot& plot();
  const plots::Plot& plot() const;

  // The plot's calls (see plots/plot.h).
  void SetBackColour(const QColor& colour);
  QColor BackColour() const { return plot().BackColour(); }
  void SetScale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return plot().ScaleLeft(); }
  double ScaleTop() const { return plot().ScaleTop(); }
  double ScaleRight() const { return plot().ScaleRight(); }
  double ScaleBottom() const { return plot().ScaleBottom(); }
  void Clear();
  void SetDrawWidth(int pixels);
  int DrawWidth() const { return plot().DrawWidth(); }
  void Line(float x1, float y1, float x2, float y2, int colour);
  void Point(float x, float y, int colour);
  void DrawPicture(const QImage& picture);
  const QImage& Image() const { return plot().Image(); }
  // The colour at a widget pixel (logical), for checks.
  QColor PixelColour(int x, int y) const;
  // Widget pixels (logical) and user points, as the plot maps them.
  QPointF ToPixel(double x, double y) const { return plot().ToPixel(x, y) * shrink_; }
  QPointF ToUser(const QPointF& pixel) const { return plot().ToUser(pixel / shrink_); }
  long long LineCount() const { return plot().LineCount(); }

  // The picture of a window shrunk to fit the screen (windows/common/screen_fit.h): it is shown
  // `factor` times its present size, while its plot keeps that size in logical pixels, drawn at a
  // device pixel ratio `factor` times the widget's. Drawings, files and presses keep the user
  // coordinates of the design size; only the picture on the screen is smaller. Called before the
  // widget takes its smaller size.
  void ShowShrunk(double factor);
  double ShrinkFactor() const { return shrink_; }

  // Called on a mouse press in the plot with the button and the user coordinates of the press.
  void SetMouseDownHandler(MouseDownHandler handler);

  // Makes the picture a figure named `name` (the default file name, "lognormal" for
  // "lognormal.png"), with its read-out and its way in; the tooltip tells the way in.
  void SetFigure(const QString& name, ReadOut readOut, FigureMenu menu);
  bool IsFigure() const { return !figureName_.isEmpty(); }
  QString FigureName() const { return figureName_; }
  FigureMenu Menu() const { return menu_; }
  // The read-out of the user point at a widget pixel (logical); empty when the picture has none.
  QString ReadOutAt(const QPointF& pixel) const;
  // When the pointer last moved over the picture, as a count that grows with every such move
  // over any picture; 0 when it never did.
  unsigned long long LastPointedAt() const { return lastPointedAt_; }
  // What the read-out label shows now, before its lines are broken to fit the picture; empty
  // while it is hidden.
  QString ShownReadOut() const;
  // Shows a note in the read-out's place until the mouse moves on: a problem in red (a save
  // that failed), anything else in the read-out's own colours.
  void ShowNote(const QString& text, bool problem);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Brings the plot to the widget's size at its device pixel ratio, keeping the drawing. A widget
  // placed but never shown gets no resize event, so every use of the plot checks first.
  void FollowWidgetSize() const;

  // Shows `text` in the label, in the corner away from the pointer at `pointer`.
  void ShowLabel(const QString& text, const QPointF& pointer);

  mutable plots::Plot plot_;
  // The factor the picture is shown at, and the size its plot keeps while shrunk.
  double shrink_ = 1;
  QSize designSize_;
  MouseDownHandler mouseDown_;
  QString figureName_;
  ReadOut readOut_;
  FigureMenu menu_ = FigureMenu::kShortcutsOnly;
  QLabel* readOutLabel_ = nullptr;
  QString shownText_;
  unsigned long long lastPointedAt_ = 0;
};

}  // namespace pricemaps::ui
