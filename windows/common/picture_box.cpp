#include "windows/common/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "windows/common/palette.h"

namespace pricemaps::ui {

namespace {

// A user coordinate in single precision. A scale of enormous numbers can put a press beyond what
// a float holds: it is kept at the largest float of its sign instead of becoming undefined.
float ToSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

// The user value a fraction t of the way from one edge to the other. The span of two enormous
// edges of opposite sign can overflow; the value between them is then weighed from both ends.
double Between(double from, double to, double t) {
  const double span = to - from;
  if (std::isfinite(span)) return from + t * span;
  return from * (1 - t) + to * t;
}

}  // namespace

namespace {

// Fraction of the way from `from` to `to` at which v lies; 0 for an empty range, so a degenerate
// scale never divides by zero.
double Fraction(double v, double from, double to) {
  const double span = to - from;
  return span == 0 ? 0.0 : (v - from) / span;
}

bool IsFinite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Pixel coordinates far outside the picture are clipped anyway; keeping them within this bound
// keeps the rasteriser away from numbers it cannot represent.
constexpr double kPixelLimit = 1e6;

bool IsDrawable(const QPointF& p) {
  return IsFinite(p) && std::fabs(p.x()) < kPixelLimit && std::fabs(p.y()) < kPixelLimit;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::EnsureImage() const {
  const qreal ratio = devicePixelRatioF();
  const QSize wanted = size() * ratio;
  if (!image_.isNull() && image_.size() == wanted && image_.devicePixelRatio() == ratio) return;
  QImage fresh(wanted.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  fresh.setDevicePixelRatio(ratio);
  fresh.fill(back_);
  if (!image_.isNull()) {
    QPainter painter(&fresh);
    painter.drawImage(QPointF(0, 0), image_);
  }
  image_ = fresh;
}

void PictureBox::SetBackColour(const QColor& colour) {
  back_ = colour;
  Clear();
}

void PictureBox::SetScale(double left, double top, double right, double bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void PictureBox::Clear() {
  EnsureImage();
  image_.fill(back_);
  lineCount_ = 0;
  update();
}

void PictureBox::SetDrawWidth(int pixels) { penWidth_ = pixels < 1 ? 1 : pixels; }

void PictureBox::Line(float x1, float y1, float x2, float y2, int colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const QPointF a = ToPixel(x1, y1);
  const QPointF b = ToPixel(x2, y2);
  if (!IsDrawable(a) || !IsDrawable(b)) return;
  EnsureImage();
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(PaletteColour(colour), penWidth_, Qt::SolidLine,
                      penWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
  painter.drawLine(a, b);
  ++lineCount_;
  update();
}

void PictureBox::Point(float x, float y, int colour) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const QPointF p = ToPixel(x, y);
  if (!IsDrawable(p)) return;
  EnsureImage();
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(PaletteColour(colour), penWidth_, Qt::SolidLine,
                      penWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap));
  painter.drawPoint(p);
  update();
}

void PictureBox::DrawPicture(const QImage& picture) {
  EnsureImage();
  QPainter painter(&image_);
  painter.drawImage(QPointF(0, 0), picture);
  update();
}

void PictureBox::SetMouseDownHandler(MouseDownHandler handler) { mouseDown_ = std::move(handler); }

const QImage& PictureBox::Image() const {
  EnsureImage();
  return image_;
}

QColor PictureBox::PixelColour(int x, int y) const {
  EnsureImage();
  const qreal ratio = image_.devicePixelRatio();
  const int ix = static_cast<int>(x * ratio);
  const int iy = static_cast<int>(y * ratio);
  if (!image_.valid(ix, iy)) return {};
  return image_.pixelColor(ix, iy);
}

QPointF PictureBox::ToPixel(double x, double y) const {
  return {Fraction(x, left_, right_) * width(), Fraction(y, top_, bottom_) * height()};
}

QPointF PictureBox::ToUser(const QPointF& pixel) const {
  const double w = width() > 0 ? width() : 1;
  const double h = height() > 0 ? height() : 1;
  return {Between(left_, right_, pixel.x() / w), Between(top_, bottom_, pixel.y() / h)};
}

void PictureBox::paintEvent(QPaintEvent*) {
  EnsureImage();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  EnsureImage();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (!mouseDown_) return;
  const QPointF user = ToUser(event->position());
  mouseDown_(event->button(), ToSingle(user.x()), ToSingle(user.y()));
}

}  // namespace pricemaps::ui
