#pragma once
// The widget that shows a plot. It owns a Plot sized to the widget at the widget's device pixel
// ratio, paints the plot's image, and reports mouse presses with the button and the user
// coordinates of the press. The window code draws through the plot's own calls, forwarded here,
// and hands plot() to the drawing routines of plots/.

#include <QImage>
#include <QWidget>
#include <functional>

#include "plots/plot.h"

namespace pricemaps::ui {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  using MouseDownHandler = std::function<void(Qt::MouseButton button, float x, float y)>;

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
  QColor PixelColour(int x, int y) const { return plot().PixelColour(x, y); }
  // Widget pixels (logical) and user points, as the plot maps them.
  QPointF ToPixel(double x, double y) const { return plot().ToPixel(x, y); }
  QPointF ToUser(const QPointF& pixel) const { return plot().ToUser(pixel); }
  long long LineCount() const { return plot().LineCount(); }

  // Called on a mouse press in the plot with the button and the user coordinates of the press.
  void SetMouseDownHandler(MouseDownHandler handler);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Brings the plot to the widget's size at its device pixel ratio, keeping the drawing. A widget
  // placed but never shown gets no resize event, so every use of the plot checks first.
  void FollowWidgetSize() const;

  mutable plots::Plot plot_;
  MouseDownHandler mouseDown_;
};

}  // namespace pricemaps::ui
