#pragma once
// A figure framed by axes, for a paper or a report: the plot's drawing, as the plain figure
// holds it, inside a frame with ticks and numbers in the plot's own terms along the bottom and
// the left side, the axes' titles, a legend below that names each colour's meaning, and an
// optional title above; black on white around the drawing, the plot area and its lines in the
// look's theme (plots/figure_theme.h). The text is text in an SVG and a
// PDF (the PDF embeds its font), in one sans-serif font whose size follows the figure's. A
// character that XML cannot hold is drawn as U+FFFD (plots/xml_safe_text.h), so the SVG stays
// well-formed whatever the title.

#include <QSize>
#include <QString>
#include <vector>

#include "model/outcome.h"
#include "plots/figure_axes.h"
#include "plots/figure_theme.h"
#include "plots/file_name.h"

class QPainter;

namespace pricemaps::plots {

class Plot;

// The ticks of the frame at that size: as many as the axes give (at most 8 across, 7 up) while
// their labels fit along the frame, fewer where they would crowd.
struct FrameTicks {
  std::vector<AxisTick> x, y;
};
// `unitsPerPoint`: device units in a point (plots/paint_to_file.h).
FrameTicks TicksOfFrame(const Plot& plot, const FigureAxes& axes, QSizeF size, const FigureLook& look = {},
                        double unitsPerPoint = kDefaultDotsPerInch / 72);

// Paints the framed figure over the whole of `size` device units of the painter in the look's
// theme; `vector` for an SVG or a PDF (see Plot::PaintDrawing).
void PaintFramedFigure(QPainter& painter, QSizeF size, const Plot& plot, const FigureAxes& axes,
                       bool vector, const FigureLook& look = {},
                       double unitsPerPoint = kDefaultDotsPerInch / 72);

// The resolution a framed figure's file is written at: the look's, else the screen's where the
// look measures in points; 0 (the plain figure's measures) for the window theme as it is.
double FrameDotsPerInch(const FigureLook& look);

// Writes the framed figure as PNG, SVG or PDF by the file name's extension (plots/figure_file.h),
// `size` pixels across the whole figure (the plot's logical size unless given) at the
// resolution FrameDotsPerInch gives (plots/paint_to_file.h: at none, the PDF has a point for a
// pixel); as the plain figure is written, an earlier file stays as it was when this fails.
Outcome WriteFramedFigure(const Plot& plot, const FigureAxes& axes, const FileName& path,
                          QSize size = QSize(), const FigureLook& look = {});

}  // namespace pricemaps::plots
