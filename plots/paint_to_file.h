#pragma once
// The one way a figure reaches a file: a painting routine run on a PNG picture, an SVG drawing or
// a PDF page of the size asked for, and the encoded bytes written as every figure file is written
// (plots/encoded_file.h). The plain figure and the figure framed by axes both go through here.

#include <QSize>
#include <functional>

#include "model/outcome.h"
#include "plots/figure_file.h"
#include "plots/file_name.h"

class QPainter;

namespace pricemaps::plots {

// What a painting is painted on: `size` device units, `vector` for an SVG or a PDF (whose
// painting keeps lines as lines and text as text), and how many device units make a point.
struct FileCanvas {
  QSizeF size;
  bool vector = false;
  double unitsPerPoint = 1;
};

// Paints the whole figure over the canvas.
using FigurePainting = std::function<void(QPainter& painter, const FileCanvas& canvas)>;

// Writes a figure of `pixels`: a PNG of those pixels, an SVG of those pixels, a PDF page of as
// many points. At a `dotsPerInch` above 0 the PNG and the SVG carry that resolution, the PDF page
// is the pixels' size in inches at it, and the painting paints in pixels on all three, a point
// being dotsPerInch / 72 of them; at 0 a PNG or an SVG point is 96 / 72 pixels and the PDF page
// has a point for each pixel. An SVG and a PDF carry the file's name, without folder
// and extension, as their title. An empty size writes nothing and says so.
Outcome PaintToFile(const FileName& path, FigureFormat format, QSize pixels, double dotsPerInch,
                    const FigurePainting& paint);

}  // namespace pricemaps::plots
