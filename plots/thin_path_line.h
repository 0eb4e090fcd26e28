#pragma once
// The rasteriser of a price path's thin lines. A path of a million steps puts about a thousand
// pieces into each pixel column; the picture is then drawn from a few points a column (see
// path_columns.h), and that is only the same picture as drawing every piece when the rule that
// turns a piece into pixels is known exactly. So the path has this one small rule of its own:
//
// A piece from a to b (logical pixels) covers, in every logical pixel column c it meets, the
// rows floor(lowest y) .. floor(highest y) that it reaches over c <= x <= c + 1 (clipped to its
// ends). That is every pixel the piece passes through. The pixels of a path in a column are then
// the rows between the lowest and the highest point the path reaches in that column, whether
// drawn piece by piece or from the column's first, last, lowest and highest point.
//
// A logical pixel is the block of device pixels it covers at the image's device pixel ratio, so
// the line is one logical pixel wide as every other thin line of a plot.

#include <QImage>
#include <QPointF>

namespace pricemaps::plots {

// Sets the pixels of the piece from `a` to `b` (logical pixels, finite) on `image` to `colour`;
// whatever lies beyond the image is left out.
void DrawThinPathLine(QImage& image, QPointF a, QPointF b, QRgb colour);

}  // namespace pricemaps::plots
