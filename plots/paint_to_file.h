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

// Paints the whole figure over `size` device units of the painter; `vector` for an SVG or a
// PDF, whose painting keeps lines as lines and text as text.
using FigurePainting = std::function<void(QPainter& painter, bool vector)>;

// Writes `size` pixels of PNG, SVG pixels or PDF points (one device unit a point: the page is at
// 72 dots per inch). An SVG and a PDF carry the file's name, without folder and extension, as
// their title. An empty size writes nothing and says so.
Outcome PaintToFile(const FileName& path, FigureFormat format, QSize size, const FigurePainting& paint);

}  // namespace pricemaps::plots
