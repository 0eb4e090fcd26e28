#pragma once
// A plot: an image-backed drawing surface with a user coordinate system. Left, top, right and
// bottom give the user values at the four edges (y grows upwards when top > bottom). The drawing
// is kept in an image, so it survives being covered.

#include <QImage>
#include <QWidget>
#include <functional>

namespace pricemaps::ui {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  using MouseDownHandler = std::function<void(Qt::MouseButton button, float x, float y)>;

  explicit PictureBox(QWidget* parent = nullptr);

  void SetBackColour(const QColor& colour);
  void SetScale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleRight() const { return right_; }
  double ScaleBottom() const { return bottom_; }

  // Clears the drawing to the background colour.
  void Clear();
  // Pen width in pixels for the following lines and points (1 unless set).
  void SetDrawWidth(int pixels);
  // A straight line between two user points in palette colour `colour`. Coordinates are single
  // precision; a line with a non-finite end is skipped.
  void Line(float x1, float y1, float x2, float y2, int colour);
  void Point(float x, float y, int colour);

  // Called on a mouse press in the plot with the button and the user coordinates of the press.
  void SetMouseDownHandler(MouseDownHandler handler);

  // The drawing as it stands, one image pixel per device pixel.
  const QImage& Image() const { return image_; }
  // The widget pixel (logical) at which a user point lies.
  QPointF ToPixel(double x, double y) const;
  // The user point at a widget pixel (logical).
  QPointF ToUser(const QPointF& pixel) const;
  // Number of Line calls since the last Clear (what a drawing consists of, for checks).
  long long LineCount() const { return lineCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  QColor back_{0, 0, 0};
  double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
  int penWidth_ = 1;
  long long lineCount_ = 0;
  MouseDownHandler mouseDown_;
};

}  // namespace pricemaps::ui
