#include "plots/plot.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "plots/paint_to_file.h"
#include "plots/palette.h"
#include "plots/thin_path_line.h"

namespace pricemaps::plots {

namespace {

// A user coordinate in single precision, kept at the largest float of its sign when beyond it.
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

std::uint8_t PaletteIndex(int colour) { return static_cast<std::uint8_t>(((colour % 16) + 16) % 16); }

QImage BlankImage(QSize logicalSize, qreal ratio, const QColor& back) {
  QImage image((QSizeF(logicalSize) * ratio).toSize().expandedTo(QSize(1, 1)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(back);
  return image;
}

// Thin lines wait in a batch up to this many, then go to the rasteriser together.
constexpr std::size_t kMostPendingLines = 512;

QPen LinePen(const QColor& colour, int width) {
  const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::SquareCap;
  return QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin);
}

}  // namespace

Plot::Batch::Batch(Plot& plot) : plot_(plot) { ++plot_.batchDepth_; }

Plot::Batch::~Batch() {
  if (--plot_.batchDepth_ == 0) plot_.Settle();
}

Plot::Plot(QSize logicalSize, qreal devicePixelRatio)
    : size_(logicalSize.expandedTo(QSize(1, 1))),
      ratio_(devicePixelRatio > 0 ? devicePixelRatio : 1),
      image_(BlankImage(size_, ratio_, back_)) {}

Plot::~Plot() { Settle(); }

void Plot::Resize(QSize logicalSize, qreal devicePixelRatio) {
  const QSize size = logicalSize.expandedTo(QSize(1, 1));
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  if (size == size_ && ratio == ratio_) return;
  Settle();
  QImage fresh = BlankImage(size, ratio, back_);
  {
    QPainter painter(&fresh);
    painter.drawImage(QPointF(0, 0), image_);
  }
  if (!primitives_.empty() && size != size_) {
    Primitive cut;
    cut.kind = Primitive::Kind::kResize;
    cut.to = QPointF(size_.width(), size_.height());
    Record(cut);
  }
  image_ = fresh;
  size_ = size;
  lastEnd_.known = false;
  ++geometryChanges_;
  ratio_ = ratio;
}

void Plot::SetBackColour(const QColor& colour) {
  back_ = colour;
  Clear();
}

namespace {
std::atomic<long long> nonFiniteCallsOfAllPlots{0};
}  // namespace

long long Plot::NonFiniteCallsOfAllPlots() { return nonFiniteCallsOfAllPlots.load(); }

void Plot::CountNonFiniteCall() {
  ++nonFiniteCalls_;
  ++nonFiniteCallsOfAllPlots;
}

void Plot::SetScale(double left, double top, double right, double bottom) {
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
    CountNonFiniteCall();
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  lastEnd_.known = false;
  ++geometryChanges_;
}

void Plot::Clear() {
  pendingLines_.clear();  // wiped anyway
  Settle();
  image_.fill(back_);
  ++clears_;
  lineCount_ = 0;
  primitives_.clear();
  primitives_.shrink_to_fit();
  pictures_.clear();
  pictureBytes_ = 0;
  listComplete_ = true;
}

void Plot::SetDrawWidth(int pixels) { penWidth_ = pixels < 1 ? 1 : pixels; }

void Plot::Line(float x1, float y1, float x2, float y2, int colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    CountNonFiniteCall();
    return;
  }
  Primitive line;
  line.kind = Primitive::Kind::kLine;
  line.colour = PaletteIndex(colour);
  line.penWidth = penWidth_;
  // A path's piece starts where the one before it ended: that pixel is known already.
  line.from = lastEnd_.Holds(x1, y1) ? lastEnd_.pixel : ToPixel(x1, y1);
  line.to = ToPixel(x2, y2);
  lastEnd_ = {x2, y2, line.to, true};
  if (!IsDrawable(line.from) || !IsDrawable(line.to)) return;
  PaintOnImage(line);
  Record(line);
  ++lineCount_;
}

void Plot::PathPiece(float x1, float y1, float x2, float y2, int colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    CountNonFiniteCall();
    return;
  }
  const QPointF from = lastEnd_.Holds(x1, y1) ? lastEnd_.pixel : ToPixel(x1, y1);
  const QPointF to = ToPixel(x2, y2);
  lastEnd_ = {x2, y2, to, true};
  if (!IsDrawable(from) || !IsDrawable(to)) return;
  DrawPathPixels(from, to, colour);
  ++lineCount_;
}

void Plot::DrawPathPixels(QPointF from, QPointF to, int colour) {
  Primitive line;
  line.kind = Primitive::Kind::kLine;
  line.colour = PaletteIndex(colour);
  line.penWidth = 1;
  line.from = from;
  line.to = to;
  // The path's rasteriser writes the image's pixels itself: whatever waits for the painter goes
  // first, and the painter lets go of the image.
  Settle();
  DrawThinPathLine(image_, from, to, PaletteColour(line.colour).rgb());
  Record(line);
}

bool Plot::Drawable(const QPointF& pixel) { return IsDrawable(pixel); }

void Plot::Point(float x, float y, int colour) { AddPoint(x, y, Primitive::Kind::kPoint, colour); }

void Plot::ErasePoint(float x, float y) { AddPoint(x, y, Primitive::Kind::kBackPoint, 0); }

void Plot::AddPoint(float x, float y, Primitive::Kind kind, int colour) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    CountNonFiniteCall();
    return;
  }
  Primitive point;
  point.kind = kind;
  point.colour = PaletteIndex(colour);
  point.penWidth = penWidth_;
  point.from = ToPixel(x, y);
  if (!IsDrawable(point.from)) return;
  PaintOnImage(point);
  Record(point);
}

void Plot::DrawPicture(const QImage& picture) {
  Primitive placed;
  placed.kind = Primitive::Kind::kPicture;
  // Listed only while the pictures stay within their share of the bound.
  if (listComplete_ && pictureBytes_ + picture.sizeInBytes() <= kMaxPictureBytes &&
      pictures_.size() < std::numeric_limits<std::uint16_t>::max()) {
    placed.picture = static_cast<std::uint16_t>(pictures_.size());
    pictures_.push_back(picture);
    pictureBytes_ += picture.sizeInBytes();
    Record(placed);
  } else {
    GiveUpList();
  }
  Settle();
  QPainter painter(&image_);
  painter.drawImage(QPointF(0, 0), picture);
}

void Plot::Record(const Primitive& primitive) {
  if (!listComplete_) return;
  if (primitives_.size() >= kMaxPrimitives) {
    GiveUpList();
    return;
  }
  primitives_.push_back(primitive);
}

void Plot::GiveUpList() {
  // Past the bound the list would no longer tell the whole drawing: it is given up, and the
  // files hold the image until the next Clear.
  listComplete_ = false;
  primitives_.clear();
  primitives_.shrink_to_fit();
  pictures_.clear();
  pictureBytes_ = 0;
}

void Plot::Paint(QPainter& painter, const Primitive& primitive) const {
  // The painter draws without smoothing (set once where it is opened: a vector file writes every
  // change of the painter's state as a group of its own, and an unchanged pen is no change).
  const int width = primitive.penWidth;
  const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::SquareCap;
  switch (primitive.kind) {
    case Primitive::Kind::kLine:
      painter.setPen(LinePen(PaletteColour(primitive.colour), width));
      painter.drawLine(primitive.from, primitive.to);
      break;
    case Primitive::Kind::kPoint:
      painter.setPen(QPen(PaletteColour(primitive.colour), width, Qt::SolidLine, cap));
      painter.drawPoint(primitive.from);
      break;
    case Primitive::Kind::kBackPoint:
      painter.setPen(QPen(back_, width, Qt::SolidLine, cap));
      painter.drawPoint(primitive.from);
      break;
    case Primitive::Kind::kPicture:
      painter.drawImage(primitive.from, pictures_[primitive.picture]);
      break;
    case Primitive::Kind::kResize:
      break;
  }
}

void Plot::PaintOnImage(const Primitive& primitive) {
  if (batchDepth_ == 0) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Paint(painter, primitive);
    return;
  }
  // A thin line is drawn by the cosmetic stroker one line at a time, whether it comes alone or
  // with others, so a run of them in one colour can wait and go to the rasteriser in one call.
  if (primitive.kind == Primitive::Kind::kLine && primitive.penWidth == 1) {
    if (!pendingLines_.empty() &&
        (pendingColour_ != primitive.colour || pendingLines_.size() >= kMostPendingLines)) {
      DrawPendingLines();
    }
    pendingColour_ = primitive.colour;
    pendingLines_.emplace_back(primitive.from, primitive.to);
    return;
  }
  DrawPendingLines();
  Paint(BatchPainter(), primitive);
  painterLineColour_ = kNoLineColour;  // the painter has another pen now
}

QPainter& Plot::BatchPainter() const {
  if (!painter_) {
    // The image is only ever painted through this painter while it is open.
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterLineColour_ = kNoLineColour;
  }
  return *painter_;
}

void Plot::DrawPendingLines() const {
  if (pendingLines_.empty()) return;
  QPainter& painter = BatchPainter();
  // A new pen costs the rasteriser a new setup: it is set only when the colour changes.
  if (painterLineColour_ != pendingColour_) {
    painter.setPen(LinePen(PaletteColour(pendingColour_), 1));
    painterLineColour_ = pendingColour_;
  }
  painter.drawLines(pendingLines_.data(), static_cast<int>(pendingLines_.size()));
  pendingLines_.clear();
}

void Plot::Settle() const {
  DrawPendingLines();
  painter_.reset();
}

void Plot::PaintImageAsLines(QPainter& painter) const {
  // A device pixel's width in the logical pixels the painter is scaled to.
  const double unit = 1.0 / ratio_;
  const QRgb back = back_.rgb();
  std::map<QRgb, std::vector<QLineF>> runs;
  for (int x = 0; x < image_.width(); ++x) {
    const double middle = (x + 0.5) * unit;
    for (int y = 0; y < image_.height();) {
      const QRgb colour = image_.pixel(x, y);
      int end = y + 1;
      while (end < image_.height() && image_.pixel(x, end) == colour) ++end;
      if (colour != back) runs[colour].emplace_back(QPointF(middle, y * unit), QPointF(middle, end * unit));
      y = end;
    }
  }
  // A flat-ended line one device pixel wide down the middle of a column covers its pixels exactly.
  for (const auto& [colour, lines] : runs) {
    painter.setPen(QPen(QColor(colour), unit, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF& line : lines) painter.drawLine(line);
  }
}

void Plot::PaintDrawing(QPainter& painter, const QRectF& target, bool vector,
                        const DrawingLook* look) const {
  painter.save();
  if (look != nullptr) {
    ReplayInLook(painter, target, *look);
  } else {
    painter.translate(target.topLeft());
    Replay(painter, target.size(), vector, true);
  }
  painter.restore();
}

void Plot::ReplayInLook(QPainter& painter, const QRectF& target, const DrawingLook& look) const {
  Settle();
  const double sx = target.width() / size_.width();
  const double sy = target.height() / size_.height();
  const auto at = [&](const QPointF& p) { return QPointF(target.left() + p.x() * sx, target.top() + p.y() * sy); };
  if (look.fillArea) painter.fillRect(target, look.area);
  painter.setClipRect(target, Qt::IntersectClip);
  if (!listComplete_) {
    painter.drawImage(target, image_);
    return;
  }
  // Lines waiting to be drawn together: for each colour and width, in the order they first
  // came, its polylines.
  struct Strand {
    int colour, width;
    std::vector<QPolygonF> polylines;
  };
  std::vector<Strand> strands;
  const auto drawStrands = [&] {
    for (const Strand& strand : strands) {
      painter.setPen(look.pen(strand.colour, strand.width));
      for (const QPolygonF& polyline : strand.polylines) painter.drawPolyline(polyline);
    }
    strands.clear();
  };
  // What was drawn before a resize is cut to every size the plot had since, as in the image.
  const auto cutFrom = [&](std::size_t first) {
    QRectF cut(QPointF(0, 0), QSizeF(size_));
    for (std::size_t k = first; k < primitives_.size(); ++k) {
      if (primitives_[k].kind == Primitive::Kind::kResize) {
        cut = cut.intersected(QRectF(QPointF(0, 0), QSizeF(primitives_[k].to.x(), primitives_[k].to.y())));
      }
    }
    return QRectF(at(cut.topLeft()), at(cut.bottomRight()));
  };
  painter.save();
  painter.setClipRect(cutFrom(0), Qt::IntersectClip);
  for (std::size_t k = 0; k < primitives_.size(); ++k) {
    const Primitive& p = primitives_[k];
    switch (p.kind) {
      case Primitive::Kind::kLine: {
        if (!look.joinLines) {
          painter.setPen(look.pen(p.colour, p.penWidth));
          painter.drawLine(at(p.from), at(p.to));
          break;
        }
        Strand* strand = nullptr;
        for (Strand& s : strands) {
          if (s.colour == p.colour && s.width == p.penWidth) strand = &s;
        }
        if (strand == nullptr) strand = &strands.emplace_back(Strand{p.colour, p.penWidth, {}});
        // A line goes on with one of the last few polylines of its colour that ends where it
        // starts: two curves of one colour drawn piece by piece in turns (the up probability's
        // bounds) stay two polylines.
        const QPointF from = at(p.from);
        QPolygonF* joined = nullptr;
        constexpr std::size_t kLastFew = 4;
        for (std::size_t back = 1; back <= std::min(kLastFew, strand->polylines.size()); ++back) {
          QPolygonF& polyline = strand->polylines[strand->polylines.size() - back];
          if (polyline.back() == from) {
            joined = &polyline;
            break;
          }
        }
        if (joined == nullptr) joined = &strand->polylines.emplace_back(QPolygonF{from});
        joined->push_back(at(p.to));
        break;
      }
      case Primitive::Kind::kPoint:
      case Primitive::Kind::kBackPoint: {
        drawStrands();
        QPen pen = look.pen(p.colour, p.penWidth);
        if (p.kind == Primitive::Kind::kBackPoint) pen.setColor(look.fillArea ? look.area : back_);
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(p.penWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
        painter.setPen(pen);
        painter.drawPoint(at(p.from));
        break;
      }
      case Primitive::Kind::kPicture: {
        drawStrands();
        const QImage& picture = pictures_[p.picture];
        painter.drawImage(QRectF(at(p.from), QSizeF(picture.deviceIndependentSize().width() * sx,
                                                    picture.deviceIndependentSize().height() * sy)),
                          picture);
        break;
      }
      case Primitive::Kind::kResize: {
        drawStrands();
        painter.restore();
        painter.save();
        painter.setClipRect(cutFrom(k + 1), Qt::IntersectClip);
        break;
      }
    }
  }
  drawStrands();
  painter.restore();
}

void Plot::Replay(QPainter& painter, QSizeF target, bool vector, bool clipToPlot) const {
  Settle();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.scale(target.width() / size_.width(), target.height() / size_.height());
  const QRectF whole(QPointF(0, 0), QSizeF(size_));
  painter.fillRect(whole, back_);
  if (!listComplete_) {
    // The list was given up: the image is all there is. A vector file holds its pixels as lines.
    if (vector) {
      PaintImageAsLines(painter);
    } else {
      painter.drawImage(whole, image_);
    }
    return;
  }
  // What was drawn before a resize is cut to every size the plot had since, as in the image.
  auto clipFrom = [&](std::size_t first) {
    QRectF clip = whole;
    for (std::size_t k = first; k < primitives_.size(); ++k) {
      if (primitives_[k].kind != Primitive::Kind::kResize) continue;
      clip = clip.intersected(QRectF(QPointF(0, 0), QSizeF(primitives_[k].to.x(), primitives_[k].to.y())));
    }
    return clip;
  };
  for (std::size_t k = 0; k < primitives_.size(); ++k) {
    if (k == 0 || primitives_[k - 1].kind == Primitive::Kind::kResize) {
      const QRectF clip = clipFrom(k);
      if (clip == whole && !clipToPlot) {
        painter.setClipping(false);
      } else {
        painter.setClipRect(clip);
      }
    }
    Paint(painter, primitives_[k]);
  }
}

const QImage& Plot::Image() const {
  Settle();
  return image_;
}

QColor Plot::PixelColour(int x, int y) const {
  Settle();
  const int ix = static_cast<int>(x * ratio_);
  const int iy = static_cast<int>(y * ratio_);
  if (!image_.valid(ix, iy)) return {};
  return image_.pixelColor(ix, iy);
}

QPointF Plot::ToPixel(double x, double y) const {
  return {Fraction(x, left_, right_) * size_.width(), Fraction(y, top_, bottom_) * size_.height()};
}

QPointF Plot::ToUser(const QPointF& pixel) const {
  const double w = size_.width();
  const double h = size_.height();
  return {Between(left_, right_, pixel.x() / w), Between(top_, bottom_, pixel.y() / h)};
}

UserPoint Plot::PressAt(const QPointF& pixel) const {
  const QPointF user = ToUser(pixel);
  return {ToSingle(user.x()), ToSingle(user.y())};
}

Outcome Plot::WritePng(const FileName& path, QSize pixels) const {
  return Write(path, FigureFormat::kPng, pixels, 0);
}

Outcome Plot::WriteSvg(const FileName& path, QSize size) const { return Write(path, FigureFormat::kSvg, size, 0); }

Outcome Plot::WritePdf(const FileName& path, QSize size) const { return Write(path, FigureFormat::kPdf, size, 0); }

Outcome Plot::Write(const FileName& path, FigureFormat format, QSize size, double dotsPerInch) const {
  Settle();
  const bool vector = format != FigureFormat::kPng;
  if (!size.isValid()) size = vector ? size_ : image_.size();
  return PaintToFile(path, format, size, dotsPerInch, [&](QPainter& painter, const FileCanvas& canvas) {
    // At the image's own size a PNG holds the image's very pixels.
    if (!vector && size == image_.size()) {
      painter.drawImage(QRectF(QPointF(0, 0), canvas.size), image_);
    } else {
      Replay(painter, canvas.size, vector);
    }
  });
}

}  // namespace pricemaps::plots
