/*
 * Keeps a plot fitted to its widget, paints it and turns pointer positions back into the plot's
 * own coordinates. Drawing calls go through plot(), which fits the plot and queues a repaint;
 * painting, presses and read-outs fit it again, since the widget's size or the screen's pixel
 * ratio may have changed. While shrunk, the plot keeps its design size, and widget pixels are
 * divided by shrink_ before they reach it. SetFigure adds one label that read-outs and notes
 * share.
 */
#include "windows/common/picture_box.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStringList>
#include <QPainter>
#include <cmath>

#include "plots/palette.h"
#include "windows/common/figure_actions.h"
#include "windows/common/geometry.h"

namespace pricemaps::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::FollowWidgetSize() const {
  if (shrink_ == 1) {
    plot_.Resize(size(), devicePixelRatioF());
  } else {
    // A 600 × 400 design shrunk by 0.5 on a screen of ratio 2 stays 600 × 400, at ratio 1.
    plot_.Resize(designSize_, devicePixelRatioF() * shrink_);
  }
}

void PictureBox::ShowShrunk(double factor) {
  // Call this while the widget still has its design size. A second shrink keeps the size
  // remembered by the first, because the widget may be smaller by then.
  if (shrink_ == 1) designSize_ = size();
  shrink_ = factor > 0 ? factor : 1;
  FollowWidgetSize();
  update();
}

QColor PictureBox::PixelColour(int x, int y) const {
  return plot().PixelColour(static_cast<int>(x / shrink_), static_cast<int>(y / shrink_));
}

plots::Plot& PictureBox::plot() {
  FollowWidgetSize();
  // Queued before the caller draws, yet the paint comes later from the event loop and shows the
  // result. Drawing later through a kept reference queues nothing.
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

void PictureBox::SetFigure(const QString& name, ReadOut readOut, FigureMenu menu) {
  figureName_ = name;
  readOut_ = std::move(readOut);
  menu_ = menu;
  setToolTip(FigureToolTip(menu));
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  if (readOutLabel_ == nullptr) {
    readOutLabel_ = new QLabel(this);
    readOutLabel_->setObjectName(QStringLiteral("readOut"));
    readOutLabel_->setFont(SansFont(8.25));
    readOutLabel_->setMargin(2);
    readOutLabel_->setTextFormat(Qt::PlainText);
    // Presses, moves and tooltips belong to the plot beneath.
    readOutLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    readOutLabel_->hide();
  }
}

QString PictureBox::ReadOutAt(const QPointF& pixel) const {
  if (!readOut_) return {};
  FollowWidgetSize();
  // One pixel on the screen: 1/shrink pixels of the plot.
  const QPointF user = plot_.ToUser(pixel / shrink_);
  // The distance to the next screen pixel gives the resolution; fabs keeps it positive on an axis
  // that runs backwards.
  const QPointF next = plot_.ToUser((pixel + QPointF(1, 1)) / shrink_);
  return readOut_(plot_, {.x = user.x(),
                          .y = user.y(),
                          .xPerPixel = std::fabs(next.x() - user.x()),
                          .yPerPixel = std::fabs(next.y() - user.y())});
}

// Gives the text before line breaking. isHidden() asks about the label itself, so the answer holds
// even if the window is not on the screen.
QString PictureBox::ShownReadOut() const {
  return readOutLabel_ != nullptr && !readOutLabel_->isHidden() ? shownText_ : QString();
}

void PictureBox::ShowNote(const QString& text, bool problem) {
  if (readOutLabel_ == nullptr) return;
  ui::SetBackColour(readOutLabel_, kPaleYellow);
  ui::SetTextColour(readOutLabel_, problem ? kWarningRed : QColor(0, 0, 0));
  // x = width() lies one pixel past the widened rectangle that ShowLabel tests, so a note stays in
  // the right corner.
  ShowLabel(text, QPointF(width(), 0));
}

namespace {

// The read-out's lines broken where their fields part (three blanks) so that each fits `width`
// pixels of `metrics`, when it can: a read-out wider than its picture stays whole on the screen.
QString FittedLines(const QString& text, const QFontMetrics& metrics, int width) {
  const QString gap = QStringLiteral("   ");
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString current;
    for (const QString& field : line.split(gap)) {
      const QString longer = current.isEmpty() ? field : current + gap + field;
      // With a width of 100, fields of 60 and 50 pixels part here; a single field that is too wide
      // stays unbroken.
      if (!current.isEmpty() && metrics.horizontalAdvance(longer) > width) {
        lines << current;
        current = QStringLiteral("  ") + field;
      } else {
        current = longer;
      }
    }
    lines << current;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Needs the label that SetFigure creates; callers check for it first.
void PictureBox::ShowLabel(const QString& text, const QPointF& pointer) {
  constexpr int kInset = 3;
  const int room = width() - 2 * kInset - 2 * readOutLabel_->margin() - 2;
  shownText_ = text;
  readOutLabel_->setText(FittedLines(text, readOutLabel_->fontMetrics(), room));
  readOutLabel_->adjustSize();
  // The top right corner, or the top left one when the pointer is there.
  const QSize size = readOutLabel_->size();
  QPoint place(width() - size.width() - kInset, kInset);
  const QRect right(place, size);
  // Widened by the inset to reach the picture's edge: in a box 300 wide, a label 100 wide covers
  // columns 197 to 296 and the test covers 194 to 299.
  if (right.adjusted(-kInset, -kInset, kInset, kInset).contains(pointer.toPoint())) {
    place.setX(kInset);
  }
  readOutLabel_->move(place);
  readOutLabel_->show();
  readOutLabel_->raise();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // One counter for all boxes, so the box with the highest stamp is the one pointed at last.
  static unsigned long long moves = 0;
  lastPointedAt_ = ++moves;
  if (!readOut_ || readOutLabel_ == nullptr) return;
  ui::SetBackColour(readOutLabel_, kPaleYellow);
  ui::SetTextColour(readOutLabel_, QColor(0, 0, 0));
  ShowLabel(ReadOutAt(event->position()), event->position());
}

void PictureBox::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (readOutLabel_ != nullptr) readOutLabel_->hide();
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!IsFigure() || menu_ != FigureMenu::kOnRightButton) {
    // Lets the event go on to the parent widget.
    event->ignore();
    return;
  }
  ShowFigureMenu(*this, event->globalPos());
}

void PictureBox::paintEvent(QPaintEvent*) {
  FollowWidgetSize();
  const QImage& image = plot_.Image();
  QPainter painter(this);
  if (shrink_ == 1) {
    painter.drawImage(QPointF(0, 0), image);
  } else {
    // The image holds the shrunk picture's device pixels: it fills the widget about one to one.
    painter.drawImage(QRectF(rect()), image, QRectF(image.rect()));
  }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowWidgetSize();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (!mouseDown_) return;
  FollowWidgetSize();
  // At shrink 0.5, a press at widget pixel 100 is pixel 200 of the plot.
  const plots::UserPoint user = plot_.PressAt(event->position() / shrink_);
  mouseDown_(event->button(), user.x, user.y);
}

}  // namespace pricemaps::ui
