#pragma once
// A plot: a drawing surface with a user coordinate system. Left, top, right and bottom give the
// user values at the four edges (y grows upwards when top > bottom). The drawing is kept in an
// image at a logical size and a device pixel ratio, so it survives being covered, and in a list of
// what was drawn since the last Clear, so the same drawing can be written out as PNG, SVG or PDF
// at any size. The image and the files are painted by one and the same painting code.
//
// The list is bounded (kMaxPrimitives entries, kMaxPictureBytes of fixed pictures). A drawing that
// outgrows it, for example a million lines drawn one by one, stops listing at the bound and keeps
// only its image: from then on until the next Clear, every file holds the image itself (a PNG at
// another size is the image scaled pixel by pixel; an SVG or a PDF holds its pixels as vertical
// lines, one for each run of one colour down a pixel column). A price path drawn through its
// pixel columns (path_columns.h) lists a few thousand lines whatever its length.

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QLineF>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/outcome.h"
#include "plots/figure_file.h"
#include "plots/file_name.h"

class QPainter;

namespace pricemaps::plots {

// One entry of the list of what was drawn: a line, a point or a fixed picture, at the logical
// pixels where it was drawn (the scale and the size at the time of drawing are thus kept).
struct Primitive {
  // kResize marks where the plot took a new size: what was drawn before it was cut to the
  // logical size in `to` (the image then lost what lay beyond). kBackPoint is a point in the
  // plot's background colour, which erases what lies under it.
  enum class Kind : std::uint8_t { kLine, kPoint, kPicture, kResize, kBackPoint };
  Kind kind = Kind::kLine;
  std::uint8_t colour = 0;    // palette colour 0..15
  std::uint16_t picture = 0;  // index into Plot::Pictures() for a picture
  std::int32_t penWidth = 1;  // pixels
  QPointF from;               // the line's first end, the point, or the picture's top left
  QPointF to;                 // the line's second end
};

// A look of the drawing other than its own, for a figure in a theme (plots/figure_theme.h).
struct DrawingLook {
  bool fillArea = true;  // the plot area filled with `area` first (erased points take it too)
  QColor area;
  // The pen of a line or a point of a palette colour drawn `penWidth` pixels wide, its width in
  // the painter's device units.
  std::function<QPen(int colour, int penWidth)> pen;
  // Lines of one colour, each starting where one of the last few of its colour ended, drawn as
  // one polyline: a dash runs on along a curve drawn in short pieces, and a vector file of many
  // short lines in turns of colour (the map graphs) stays small. The lines of each colour are
  // then drawn together, in the order their colours first appear.
  bool joinLines = false;
};

// User coordinates of a mouse press, in the single precision the handlers receive.
struct UserPoint {
  float x = 0;
  float y = 0;
};

class Plot {
 public:
  // A drawing of many lines and points, such as a long price path or the map graphs: while a
  // Batch of a plot lives, what is drawn goes to one painter that stays open on the image, and
  // runs of thin lines of one colour are rasterised together, instead of opening a painter and
  // setting a pen for every segment. The pixels are those of drawing one by one. Anything that
  // reads or replaces the image meanwhile (Image, PixelColour, the exports, Clear, Resize, a
  // picture) first finishes what is pending, so it always sees the whole drawing so far.
  class Batch {
   public:
    explicit Batch(Plot& plot);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Plot& plot_;
  };

  // The bound of the list: 65536 entries take 2.5 MB, ten times the lines of the map graphs
  // (the largest figure of the windows that does not grow with a typed number), and the fixed
  // pictures 4 MB at most (the help picture takes 0.7 MB).
  static constexpr std::size_t kMaxPrimitives = 65536;
  static constexpr qsizetype kMaxPictureBytes = qsizetype{4} << 20;

  explicit Plot(QSize logicalSize = QSize(1, 1), qreal devicePixelRatio = 1);
  ~Plot();
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  // A new logical size or device pixel ratio. The drawing stays where it is, top left; a larger
  // plot shows the background colour beyond it.
  void Resize(QSize logicalSize, qreal devicePixelRatio);
  QSize LogicalSize() const { return size_; }
  qreal DevicePixelRatio() const { return ratio_; }

  // The background colour; the drawing is cleared to it at once.
  void SetBackColour(const QColor& colour);
  QColor BackColour() const { return back_; }
  void SetScale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleRight() const { return right_; }
  double ScaleBottom() const { return bottom_; }

  // Clears the drawing and its list to the background colour.
  void Clear();
  // Pen width in pixels for the following lines and points (1 unless set; at least 1).
  void SetDrawWidth(int pixels);
  int DrawWidth() const { return penWidth_; }
  // A straight line between two user points in palette colour `colour`. Coordinates are single
  // precision; a line with a non-finite end (or one that maps to no usable pixel) is skipped.
  void Line(float x1, float y1, float x2, float y2, int colour);
  // One piece of a price path, as Line but always one pixel wide and drawn by the path's own
  // rasteriser (thin_path_line.h), so that a long path drawn from a few points a pixel column
  // (path_columns.h) is the same picture as its pieces drawn one by one with this.
  void PathPiece(float x1, float y1, float x2, float y2, int colour);
  // For the drawing of a path through its columns: a piece between two logical pixels that
  // Drawable accepts, drawn and listed as PathPiece draws and lists it, but not counted (the
  // drawing counts the pieces it stands for with CountLines).
  void DrawPathPixels(QPointF from, QPointF to, int colour);
  void CountLines(long long pieces) { lineCount_ += pieces; }
  // Whether a logical pixel is one the plot draws at: finite and within reach of the picture.
  static bool Drawable(const QPointF& pixel);
  // Count the scale and size changes, and the clears, since the plot was made: a drawing that
  // keeps pixels of its own across calls learns from them when those pixels went stale.
  std::uint64_t GeometryChanges() const { return geometryChanges_; }
  std::uint64_t Clears() const { return clears_; }
  void Point(float x, float y, int colour);
  // A point in the background colour at the present pen width: it erases an earlier point, and
  // whatever else it covers.
  void ErasePoint(float x, float y);
  // A fixed picture, placed with its top left corner at the top left of the plot.
  void DrawPicture(const QImage& picture);

  // The drawing as it stands, one image pixel per device pixel.
  const QImage& Image() const;
  // The colour of the drawing at a logical pixel, for checks; invalid outside the plot.
  QColor PixelColour(int x, int y) const;
  // The logical pixel at which a user point lies:
  // px = (x - left) / (right - left) * width, py = (y - top) / (bottom - top) * height.
  // A zero-width (zero-height) scale puts every point on the left (top) edge.
  QPointF ToPixel(double x, double y) const;
  // The user point at a logical pixel.
  QPointF ToUser(const QPointF& pixel) const;
  // The user point of a press at a logical pixel, in single precision. A scale of enormous
  // numbers can put a press beyond what a float holds: it is kept at the largest float of its
  // sign instead of becoming undefined.
  UserPoint PressAt(const QPointF& pixel) const;
  // Number of lines drawn since the last Clear (skipped lines do not count; lines beyond the
  // list's bound do).
  long long LineCount() const { return lineCount_; }
  // Drawing calls (a scale, a line or a point) that were handed a NaN or an infinite coordinate;
  // a line or a point so handed draws nothing. The drawing routines keep their arithmetic finite,
  // so these stay 0 unless one of them does not: on this plot, and on all plots together since
  // the program started (a plot goes when its window closes, the count of all stays).
  long long NonFiniteCalls() const { return nonFiniteCalls_; }
  static long long NonFiniteCallsOfAllPlots();
  void CountNonFiniteCall();

  // What was drawn since the last Clear, in order, while the list is complete.
  const std::vector<Primitive>& Primitives() const { return primitives_; }
  const std::vector<QImage>& Pictures() const { return pictures_; }
  // False once the drawing outgrew the list's bound; the files then hold the image.
  bool ListComplete() const { return listComplete_; }

  // Writes the drawing to a file, as a run file is saved: an earlier file of that name stays as it
  // was when the writing fails; through a link the file it leads to is written and keeps its
  // mode; a pipe, device or folder of that name, or a file the user may not write, is refused and
  // left alone. A PNG is the image at its own pixel size unless `pixels` asks for another size. An SVG
  // and a PDF are `size` units across (SVG pixels, PDF points), the plot's logical size unless
  // given.
  Outcome WritePng(const FileName& path, QSize pixels = QSize()) const;
  // Paints the drawing, as the files hold it (a `vector` file as an SVG or a PDF holds it), into
  // `target` of a painter's device, nothing of it beyond: for a figure framed by axes
  // (plots/framed_figure.h). With a look, in that look instead of the plot's own colours and
  // pens, within the painter's clip (a drawing past the list's bound is its image, as it is).
  void PaintDrawing(QPainter& painter, const QRectF& target, bool vector,
                    const DrawingLook* look = nullptr) const;
  Outcome WriteSvg(const FileName& path, QSize size = QSize()) const;
  Outcome WritePdf(const FileName& path, QSize size = QSize()) const;
  // Any of the three, `size` as those take it (pixels of a PNG, units of an SVG or a PDF), at a
  // resolution: a `dotsPerInch` above 0 is written into the file (a PNG's resolution, an SVG's,
  // a PDF page of `size` pixels at that resolution; plots/paint_to_file.h).
  Outcome Write(const FileName& path, FigureFormat format, QSize size, double dotsPerInch) const;

 private:
  // Appends an entry to the list while the list is within its bound.
  void Record(const Primitive& primitive);
  void AddPoint(float x, float y, Primitive::Kind kind, int colour);
  void GiveUpList();
  // Paints one entry on a painter whose coordinates are the plot's logical pixels.
  void Paint(QPainter& painter, const Primitive& primitive) const;
  void PaintOnImage(const Primitive& primitive);
  // The painter of the running batch, opened on the image when it is not open yet.
  QPainter& BatchPainter() const;
  // Rasterises the thin lines waiting in the batch, in the order they were drawn.
  void DrawPendingLines() const;
  // Finishes what the batch has pending and closes its painter, so the image is whole and free.
  void Settle() const;
  // Paints the whole drawing on a painter scaled so that the plot fills `target` device units;
  // for a `vector` file, a drawing past the list's bound as lines (PaintImageAsLines); with
  // `clipToPlot` nothing of it reaches beyond the plot's own rectangle.
  void Replay(QPainter& painter, QSizeF target, bool vector, bool clipToPlot = false) const;
  // Paints the drawing in another look over `target` device units, without scaling the painter
  // (the look's pen widths are in device units).
  void ReplayInLook(QPainter& painter, const QRectF& target, const DrawingLook& look) const;
  // The image as vertical lines: one for each run of one colour down a column of device pixels,
  // the lines of one colour together.
  void PaintImageAsLines(QPainter& painter) const;

  QSize size_;
  qreal ratio_ = 1;
  // Before the image, which the constructor fills with it.
  QColor back_{0, 0, 0};
  // Mutable so that a read can first finish the lines a batch still has pending.
  mutable QImage image_;
  double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
  int penWidth_ = 1;
  long long lineCount_ = 0;
  std::uint64_t geometryChanges_ = 0;
  std::uint64_t clears_ = 0;
  long long nonFiniteCalls_ = 0;
  std::vector<Primitive> primitives_;
  std::vector<QImage> pictures_;
  qsizetype pictureBytes_ = 0;
  bool listComplete_ = true;

  // The user point at which the last line ended and its pixel at the present scale and size.
  struct LineEnd {
    float x = 0;
    float y = 0;
    QPointF pixel;
    bool known = false;
    bool Holds(float ux, float uy) const {
      return known && std::bit_cast<std::uint32_t>(ux) == std::bit_cast<std::uint32_t>(x) &&
             std::bit_cast<std::uint32_t>(uy) == std::bit_cast<std::uint32_t>(y);
    }
  };
  LineEnd lastEnd_;

  // The running batch (see Batch): how many live, its painter, and its thin lines of one colour
  // not rasterised yet.
  int batchDepth_ = 0;
  mutable std::unique_ptr<QPainter> painter_;
  mutable std::vector<QLineF> pendingLines_;
  mutable std::uint8_t pendingColour_ = 0;
  // The colour of the thin pen the batch's painter holds, if it holds one.
  static constexpr int kNoLineColour = -1;
  mutable int painterLineColour_ = kNoLineColour;
};

}  // namespace pricemaps::plots
