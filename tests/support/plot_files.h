#pragma once
// Reading back what a plot wrote: the strokes of an SVG and of a PDF page in the order they were
// drawn, with their colours, read by means independent of the code that wrote them (an XML reader
// for the SVG, the page's own drawing operators for the PDF).

#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

#include "plots/plot.h"

namespace pricemaps::plots::testing {

QByteArray ReadAll(const QString& path);

// What a figure holds: its line strokes and point marks, in drawing order, by colour.
struct Strokes {
  std::vector<QColor> lines;
  std::vector<QColor> points;
  int images = 0;  // embedded pictures
};

// The strokes the plot's list says were drawn.
Strokes ListedStrokes(const Plot& plot);

struct SvgFigure {
  bool valid = false;
  QString viewBox;
  QColor background;  // fill of the first rectangle
  Strokes strokes;
};

// The SVG's elements: the first rectangle is the background; a line is a stroked polyline,
// inheriting its stroke colour from the groups around it; a point is a filled circle (a round pen)
// or a filled small rectangle (a square one).
SvgFigure ReadSvg(const QString& path);

struct PdfFigure {
  QByteArray header;
  int pages = 0;
  QString mediaBox;  // "[0 0 w h]" with the numbers as whole numbers
  Strokes strokes;
  bool endsWithEof = false;
};

// The content streams of a PDF, inflated. zlib's stream is what qUncompress reads once it is
// given a guess of the inflated length up front.
QByteArray PdfContent(const QByteArray& pdf);

// The page's strokes: a path of one move and one line, stroked, is a line in the stroke colour
// set last; a stroke whose two ends lie a thousandth of a unit apart is how a point is drawn.
PdfFigure ReadPdf(const QString& path);

}  // namespace pricemaps::plots::testing
