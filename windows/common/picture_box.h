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

  // The background colour; the drawing is cleared to it at once.
  void SetBackColour(const QColor& colour);
  QColor BackColour() const { return back_; }
  void SetScale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleRight() const { return right_; }
  double ScaleBottom() const { return bottom_; }

  // Clears the drawing to the background colour.
  void Clear();
  // Pen width in pixels for the following lines and points (1 unless set; at least 1).
  void SetDrawWidth(int pixels);
  int DrawWidth() const { return penWidth_; }
  // A straight line between two user points in palette colour `colour`. Coordinates are single
  // precision; a line with a non-finite end (or one that maps to no finite pixel) is skipped.
  void Line(float x1, float y1, float x2, float y2, int colour);
  void Point(float x, float y, int colour);
  // A fixed picture, placed with its top left corner at the top left of the plot.
  void DrawPicture(const QImage& picture);

  // Called on a mouse press in the plot with the button and the user coordinates of the press.
  void SetMouseDownHandler(MouseDownHandler handler);

  // The drawing as it stands, one image pixel per device pixel.
  const QImage& Image() const;
  // The colour of the drawing at a widget pixel (logical), for checks.
  QColor PixelColour(int x, int y) const;
  // The widget pixel (logical) at which a user point lies:
  // px = (x - left) / (right - left) * width, py = (y - top) / (bottom - top) * height.
  // A zero-width (zero-height) scale puts every point on the left (top) edge.
  QPointF ToPixel(double x, double y) const;
  // The user point at a widget pixel (logical).
  QPointF ToUser(const QPointF& pixel) const;
  // Number of lines drawn since the last Clear (skipped lines do not count).
  long long LineCount() const { return lineCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Makes the image match the widget's size at its device pixel ratio, keeping the drawing.
  void EnsureImage() const;

  mutable QImage image_;
  QColor back_{0, 0, 0};
  double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
  int penWidth_ = 1;
  long long lineCount_ = 0;
  MouseDownHandler mouseDown_;
};

}  // namespace pricemaps::ui
