#include "plots/path_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "plots/plot.h"
#include "plots/plot_line.h"

namespace pricemaps::plots {

PathColumns::PathColumns(Plot& plot, int colour)
    : plot_(plot), colour_(colour), geometryChanges_(plot.GeometryChanges()), clears_(plot.Clears()) {}

PathColumns::~PathColumns() { Flush(); }

std::int64_t PathColumns::ColumnOf(const QPointF& pixel) {
  return static_cast<std::int64_t>(std::floor(pixel.x() * kPerPixel));
}

void PathColumns::Add(double x, double y) {
  if (plot_.GeometryChanges() != geometryChanges_ || plot_.Clears() != clears_) FollowThePlot();
  const bool finite = std::isfinite(x) && std::isfinite(y);
  const bool fits = FitsSinglePrecision(x) && FitsSinglePrecision(y);
  const auto sx = static_cast<float>(fits ? x : 0);
  const auto sy = static_cast<float>(fits ? y : 0);
  QPointF pixel;
  bool usable = false;
  if (fits) {
    pixel = plot_.ToPixel(sx, sy);
    usable = Plot::Drawable(pixel);
  }
  if (havePoint_ && !(finite && lastFinite_)) plot_.CountNonFiniteCall();
  if (usable && havePoint_ && lastUsable_) {
    plot_.CountLines(1);
    Take(pixel);
  } else if (usable) {
    // A new line starts here: nothing leads to this point.
    Flush();
    haveDrawn_ = false;
    StartAt(pixel);
  } else {
    Flush();
    haveDrawn_ = false;
  }
  havePoint_ = true;
  lastFinite_ = finite;
  lastFits_ = fits;
  lastUsable_ = usable;
  lastX_ = sx;
  lastY_ = sy;
  lastPixel_ = pixel;
}

void PathColumns::FollowThePlot() {
  if (plot_.Clears() != clears_) {
    // What was kept was drawn, piece by piece, before the clear: it is gone with it. The path
    // goes on from its last point.
    columnOpen_ = false;
  } else {
    // Drawn piece by piece, what was kept would have been drawn under the scale and size it was
    // placed by.
    Flush();
  }
  clears_ = plot_.Clears();
  if (plot_.GeometryChanges() != geometryChanges_) {
    geometryChanges_ = plot_.GeometryChanges();
    if (lastFits_) {
      lastPixel_ = plot_.ToPixel(lastX_, lastY_);
      lastUsable_ = Plot::Drawable(lastPixel_);
    }
  }
  columnOpen_ = false;
  haveDrawn_ = havePoint_ && lastUsable_;
  drawnTo_ = lastPixel_;
}

void PathColumns::StartAt(const QPointF& pixel) {
  columnOpen_ = true;
  column_ = ColumnOf(pixel);
  first_ = last_ = lowest_ = highest_ = {pixel, ++order_};
}

void PathColumns::Take(const QPointF& pixel) {
  const std::int64_t column = ColumnOf(pixel);
  if (!columnOpen_ || column != column_) {
    Flush();
    StartAt(pixel);
    return;
  }
  last_ = {pixel, ++order_};
  if (pixel.y() < lowest_.pixel.y()) lowest_ = last_;
  if (pixel.y() > highest_.pixel.y()) highest_ = last_;
}

void PathColumns::DrawTo(const QPointF& pixel) {
  if (haveDrawn_) plot_.DrawPathPixels(drawnTo_, pixel, colour_);
  drawnTo_ = pixel;
  haveDrawn_ = true;
}

void PathColumns::Flush() {
  if (!columnOpen_) return;
  columnOpen_ = false;
  // The kept points in the order the path reached them, each once.
  std::array<Vertex, 4> kept{first_, lowest_, highest_, last_};
  std::sort(kept.begin(), kept.end(), [](const Vertex& a, const Vertex& b) { return a.order < b.order; });
  std::uint64_t drawnOrder = 0;
  for (const Vertex& v : kept) {
    if (v.order == drawnOrder) continue;
    drawnOrder = v.order;
    DrawTo(v.pixel);
  }
}

}  // namespace pricemaps::plots
