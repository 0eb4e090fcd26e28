#include "windows/common/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace pricemaps::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::FollowWidgetSize() const { plot_.Resize(size(), devicePixelRatioF()); }

plots::Plot& PictureBox::plot() {
  FollowWidgetSize();
  update();
  return plot_;
}

const plots::Plot& PictureBox::plot() const {
  FollowWidgetSize();
  return plot_;
}

void PictureBox::SetBackColour(const QColor& colour) { plot().SetBackColour(colour); }

void PictureBox::SetScale(double left, double top, double right, double bottom) {
  plot().SetScale(left, top, right, bottom);
}

void PictureBox::Clear() { plot().Clear(); }

void PictureBox::SetDrawWidth(int pixels) { plot().SetDrawWidth(pixels); }

void PictureBox::Line(float x1, float y1, float x2, float y2, int colour) {
  plot().Line(x1, y1, x2, y2, colour);
}

void PictureBox::Point(float x, float y, int colour) { plot().Point(x, y, colour); }

void PictureBox::DrawPicture(const QImage& picture) { plot().DrawPicture(picture); }

void PictureBox::SetMouseDownHandler(MouseDownHandler handler) { mouseDown_ = std::move(handler); }

void PictureBox::paintEvent(QPaintEvent*) {
  FollowWidgetSize();
  const QImage& image = plot_.Image();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowWidgetSize();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (!mouseDown_) return;
  FollowWidgetSize();
  const plots::UserPoint user = plot_.PressAt(event->position());
  mouseDown_(event->button(), user.x, user.y);
}

}  // namespace pricemaps::ui
