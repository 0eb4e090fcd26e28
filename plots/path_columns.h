#pragma once
// A long line chart drawn through its pixel columns. A path of a million steps across a picture
// of a thousand columns puts a thousand pieces into each column; drawn one by one they cost far
// more than the steps that made them. The drawing keeps, for each half column, the first, the
// last, the lowest and the highest point the path reaches there, and draws the path through
// those points alone. With the path's own rasteriser (thin_path_line.h) that is the same
// picture, pixel for pixel, as drawing every piece with Plot::PathPiece: in each column the path
// covers the rows between the lowest and the highest point it reaches, and the pieces that cross
// from one column into the next are pieces of the path itself.
//
// The plot's list then holds the points kept, a few thousand lines at most for any length, so
// the vector files of a path stay small and still hold lines. Half columns rather than whole
// ones keep enough of the path for the files at twice the picture's size.

#include <QPointF>
#include <cstdint>

namespace pricemaps::plots {

class Plot;

class PathColumns {
 public:
  // Columns of the list per logical pixel column.
  static constexpr int kPerPixel = 2;

  PathColumns(Plot& plot, int colour);
  // Draws what is still kept.
  ~PathColumns();
  PathColumns(const PathColumns&) = delete;
  PathColumns& operator=(const PathColumns&) = delete;

  // The next point of the path in user coordinates. The piece from the point before is one of
  // the plot's lines (LineCount), and is left out, as PlotLine leaves a line out, where an end
  // is beyond single precision or beyond the picture's reach.
  void Add(double x, double y);
  // Draws what is kept so far; the path can go on afterwards.
  void Flush();

 private:
  struct Vertex {
    QPointF pixel;
    std::uint64_t order = 0;
  };
  void Take(const QPointF& pixel);
  void StartAt(const QPointF& pixel);
  void FollowThePlot();
  void DrawTo(const QPointF& pixel);
  static std::int64_t ColumnOf(const QPointF& pixel);

  Plot& plot_;
  int colour_;
  std::uint64_t geometryChanges_;
  std::uint64_t clears_;

  // The point before, in single precision as the plot takes it.
  bool havePoint_ = false;
  bool lastFinite_ = false;
  bool lastFits_ = false;
  bool lastUsable_ = false;
  float lastX_ = 0, lastY_ = 0;
  QPointF lastPixel_;

  // Where the drawn line has got to.
  bool haveDrawn_ = false;
  QPointF drawnTo_;

  // The column being gathered.
  bool columnOpen_ = false;
  std::int64_t column_ = 0;
  Vertex first_, last_, lowest_, highest_;
  std::uint64_t order_ = 0;
};

}  // namespace pricemaps::plots
