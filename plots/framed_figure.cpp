#include "plots/framed_figure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "plots/figure_file.h"
#include "plots/paint_to_file.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/xml_safe_text.h"

namespace pricemaps::plots {

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);

// The figure's font: a sans-serif that Debian ships with Qt (fonts-dejavu-core, which the
// package depends on), at the points the look asks for, or else at a size that follows the
// figure's (a thirty-fifth of its smaller side, from 7 to 40 units).
QFont FigureFont(QSizeF size, const FigureLook& look, double unitsPerPoint, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  const double points = look.textPoints > 0 ? look.textPoints : look.theme->textInPoints ? kPaperTextPoints : 0;
  const int pixels = points > 0 ? std::max(1, static_cast<int>(std::lround(points * unitsPerPoint)))
                                : std::clamp(static_cast<int>(std::lround(std::min(size.width(), size.height()) / 35)), 7, 40);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The width of a line of the figure, in device units; 0 where the look keeps the plot's pixels.
double LineWidth(const FigureLook& look, double unitsPerPoint) {
  const double points = look.linePoints > 0 ? look.linePoints : look.theme->linesInPoints ? kPaperLinePoints : 0;
  return points * unitsPerPoint;
}

// The legend's rows: entries side by side, a row full moves the next entry to a new row.
struct LegendLayout {
  std::vector<std::vector<const LegendEntry*>> rows;
};

LegendLayout LayOutLegend(const std::vector<LegendEntry>& legend, const QFontMetricsF& fm,
                          double width, double swatch) {
  LegendLayout layout;
  double used = 0;
  for (const LegendEntry& entry : legend) {
    const double w = swatch + fm.height() * 0.4 + fm.horizontalAdvance(entry.meaning) + fm.height();
    if (layout.rows.empty() || (used + w > width && used > 0)) {
      layout.rows.emplace_back();
      used = 0;
    }
    layout.rows.back().push_back(&entry);
    used += w;
  }
  return layout;
}

// The entries whose colour the drawing uses: a colour the figure happens not to show (no drawn
// nodes, only one of the maps) is not named. A drawing that outgrew its list keeps them all.
std::vector<LegendEntry> ShownEntries(const Plot& plot, const std::vector<LegendEntry>& legend) {
  if (!plot.ListComplete()) return legend;
  bool used[16] = {};
  for (const Primitive& p : plot.Primitives()) {
    if (p.kind == Primitive::Kind::kLine || p.kind == Primitive::Kind::kPoint) used[p.colour % 16] = true;
  }
  std::vector<LegendEntry> shown;
  for (const LegendEntry& entry : legend) {
    if (used[((entry.colour % 16) + 16) % 16]) shown.push_back(entry);
  }
  return shown;
}

FigureAxes WithSafeTexts(const FigureAxes& given) {
  FigureAxes axes = given;
  axes.title = XmlSafeText(axes.title);
  axes.x.title = XmlSafeText(axes.x.title);
  axes.y.title = XmlSafeText(axes.y.title);
  for (LegendEntry& entry : axes.legend) entry.meaning = XmlSafeText(entry.meaning);
  return axes;
}

void MakeSafe(std::vector<AxisTick>& ticks) {
  for (AxisTick& t : ticks) t.label = XmlSafeText(t.label);
}

double Along(double value, double from, double to, double start, double length) {
  if (to == from) return start;
  return start + (value - from) / (to - from) * length;
}

// The part of the plot's scale the frame shows: all of it, or from the axes' yFrom up where
// that lies within it.
struct ShownScale {
  double left, top, right, bottom;
};

ShownScale ShownScaleOf(const Plot& plot, const FigureAxes& axes) {
  ShownScale shown{plot.ScaleLeft(), plot.ScaleTop(), plot.ScaleRight(), plot.ScaleBottom()};
  if (axes.yFrom && shown.top > shown.bottom && *axes.yFrom > shown.bottom && *axes.yFrom < shown.top) {
    shown.bottom = *axes.yFrom;
  }
  return shown;
}

// Where the whole plot lies so that its shown part fills the frame.
QRectF DrawingTarget(const Plot& plot, const ShownScale& shown, const QRectF& frame) {
  const double topAt = (shown.top - plot.ScaleTop()) / (plot.ScaleBottom() - plot.ScaleTop());
  const double bottomAt = (shown.bottom - plot.ScaleTop()) / (plot.ScaleBottom() - plot.ScaleTop());
  if (!(bottomAt > topAt) || !std::isfinite(topAt) || !std::isfinite(bottomAt)) return frame;
  const double height = frame.height() / (bottomAt - topAt);
  return QRectF(frame.left(), frame.top() - topAt * height, frame.width(), height);
}

// The paper style of each palette colour the legend names; the colours it does not name in
// the third style.
std::array<LineStyle, 16> PaperStyles(const std::vector<LegendEntry>& legend) {
  std::array<LineStyle, 16> styles;
  styles.fill(kPaperThird);
  for (const LegendEntry& entry : legend) {
    if (entry.paper.colour.isValid()) styles[((entry.colour % 16) + 16) % 16] = entry.paper;
  }
  return styles;
}

QPen StyledPen(const LineStyle& style, double width) {
  QPen pen(style.colour, width, style.dash, Qt::FlatCap, Qt::RoundJoin);
  return pen;
}

}  // namespace

FrameTicks TicksOfFrame(const Plot& plot, const FigureAxes& axes, QSizeF size, const FigureLook& look,
                        double unitsPerPoint) {
  const QFontMetricsF fm(FigureFont(size, look, unitsPerPoint));
  const double line = fm.height();
  const ShownScale shown = ShownScaleOf(plot, axes);
  const double xLow = std::min(shown.left, shown.right);
  const double xHigh = std::max(shown.left, shown.right);
  const double yLow = std::min(shown.top, shown.bottom);
  const double yHigh = std::max(shown.top, shown.bottom);
  FrameTicks ticks;
  // Fewer ticks until their labels, a line's height apart, fit along the frame (roughly: the
  // frame is the figure less some lines of margin).
  const double across = std::max(1.0, size.width() - 8 * line);
  for (int most = kMostTicksAcross; most >= 2; --most) {
    ticks.x = axes.x.ticks ? axes.x.ticks(xLow, xHigh, most) : std::vector<AxisTick>{};
    double widths = 0;
    for (const AxisTick& t : ticks.x) widths += fm.horizontalAdvance(t.label) + line;
    if (widths <= across) break;
  }
  const double up = std::max(1.0, size.height() - 6 * line);
  for (int most = kMostTicksUp; most >= 2; --most) {
    ticks.y = axes.y.ticks ? axes.y.ticks(yLow, yHigh, most) : std::vector<AxisTick>{};
    if (static_cast<double>(ticks.y.size()) * line * 1.6 <= up) break;
  }
  MakeSafe(ticks.x);
  MakeSafe(ticks.y);
  return ticks;
}

void PaintFramedFigure(QPainter& painter, QSizeF size, const Plot& plot, const FigureAxes& given,
                       bool vector, const FigureLook& look, double unitsPerPoint) {
  // A title comes from the user, and may hold anything.
  const FigureAxes axes = WithSafeTexts(given);
  const FigureTheme& theme = *look.theme;
  const double lineWidth = LineWidth(look, unitsPerPoint);
  painter.save();
  // The paper theme's lines and text are smoothed; the window theme's lines keep their pixels.
  painter.setRenderHint(QPainter::Antialiasing, theme.paperLines);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(QPointF(0, 0), size), kPaper);
  const QFont font = FigureFont(size, look, unitsPerPoint);
  const QFont titleFont = FigureFont(size, look, unitsPerPoint, true);
  painter.setFont(font);
  // Metrics of the font alone: its pixel size is in the device's units whatever the device.
  const QFontMetricsF fm(font);
  const double line = fm.height();
  const double tick = line * 0.35;
  const double swatch = line * 1.6;

  // The user ranges of the plot's scale, lowest first, and the ticks over them.
  const ShownScale shown = ShownScaleOf(plot, axes);
  const FrameTicks ticks = TicksOfFrame(plot, axes, size, look, unitsPerPoint);
  const std::vector<AxisTick>& xTicks = ticks.x;
  const std::vector<AxisTick>& yTicks = ticks.y;

  // The margins: left for the y numbers and title, below for the x numbers, title and legend.
  double yLabelWidth = 0;
  for (const AxisTick& t : yTicks) yLabelWidth = std::max(yLabelWidth, fm.horizontalAdvance(t.label));
  double lastXLabel = xTicks.empty() ? 0 : fm.horizontalAdvance(xTicks.back().label);
  const double left = line * 0.5 + line + line * 0.5 + yLabelWidth + tick + line * 0.3;
  const double right = std::max(line, lastXLabel / 2 + line * 0.5);
  const double top = axes.title.isEmpty() ? line : line * 2.2;
  const std::vector<LegendEntry> entries = ShownEntries(plot, axes.legend);
  const LegendLayout legend = LayOutLegend(entries, fm, size.width() - left - right, swatch);
  const double legendHeight = static_cast<double>(legend.rows.size()) * line * 1.3;
  const double bottom = tick + line * 1.2 + line * 1.4 + legendHeight + line * 0.5;
  const QRectF frame(left, top, std::max(1.0, size.width() - left - right),
                     std::max(1.0, size.height() - top - bottom));
  const auto xAt = [&](double x) { return Along(x, shown.left, shown.right, frame.left(), frame.width()); };
  const auto yAt = [&](double y) { return Along(y, shown.top, shown.bottom, frame.top(), frame.height()); };

  // The plot area, the theme's grid at the ticks, and the drawing over them.
  const QRectF target = DrawingTarget(plot, shown, frame);
  const std::array<LineStyle, 16> paper = PaperStyles(axes.legend);
  if (theme.area) painter.fillRect(frame, *theme.area);
  if (theme.grid) {
    painter.save();
    painter.setPen(QPen(*theme.grid, std::max(0.5 * unitsPerPoint, 0.5)));
    for (const AxisTick& t : xTicks) painter.drawLine(QPointF(xAt(t.at), frame.top()), QPointF(xAt(t.at), frame.bottom()));
    for (const AxisTick& t : yTicks) painter.drawLine(QPointF(frame.left(), yAt(t.at)), QPointF(frame.right(), yAt(t.at)));
    painter.restore();
  }
  painter.save();
  painter.setClipRect(frame);
  if (theme.paperLines || lineWidth > 0) {
    DrawingLook drawing;
    drawing.fillArea = !theme.area;
    drawing.area = theme.area.value_or(plot.BackColour());
    // Without a width in points a line keeps its width in the plot's pixels, scaled with it.
    const double perPixel = lineWidth > 0 ? lineWidth : frame.width() / plot.LogicalSize().width();
    drawing.pen = [&](int colour, int penWidth) {
      if (!theme.paperLines) return QPen(PaletteColour(colour), perPixel * penWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
      const LineStyle& style = paper[((colour % 16) + 16) % 16];
      return StyledPen(style, perPixel * penWidth * style.weight);
    };
    // Joined, a dashed curve drawn in many short pieces keeps its dashes.
    drawing.joinLines = true;
    plot.PaintDrawing(painter, target, vector, &drawing);
  } else {
    plot.PaintDrawing(painter, target, vector);
  }
  painter.restore();

  painter.setPen(QPen(kInk, std::max(1.0, line / 14)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);

  // The horizontal axis: ticks down from the frame, their numbers, the axis title.
  for (const AxisTick& t : xTicks) {
    const double x = xAt(t.at);
    painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
    const double w = fm.horizontalAdvance(t.label);
    painter.drawText(QRectF(x - w / 2 - line, frame.bottom() + tick, w + 2 * line, line * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, t.label);
  }
  const double xTitleTop = frame.bottom() + tick + line * 1.2;
  painter.drawText(QRectF(frame.left(), xTitleTop, frame.width(), line * 1.4),
                   Qt::AlignHCenter | Qt::AlignVCenter, axes.x.title);

  // The vertical axis: ticks left of the frame, their numbers, the title turned upright.
  for (const AxisTick& t : yTicks) {
    const double y = yAt(t.at);
    painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
    painter.drawText(QRectF(0, y - line * 0.6, frame.left() - tick - line * 0.2, line * 1.2),
                     Qt::AlignRight | Qt::AlignVCenter, t.label);
  }
  painter.save();
  painter.translate(line * 0.5 + line / 2, frame.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-frame.height() / 2, -line / 2, frame.height(), line),
                   Qt::AlignCenter, axes.y.title);
  painter.restore();

  // The legend: each colour as a short line on the plot area's colour, and its meaning.
  double rowTop = xTitleTop + line * 1.4;
  for (const auto& row : legend.rows) {
    double x = frame.left();
    for (const LegendEntry* entry : row) {
      const QRectF box(x, rowTop + line * 0.15, swatch, line);
      const QPointF from(box.left() + line * 0.25, box.center().y());
      const QPointF to(box.right() - line * 0.25, box.center().y());
      if (theme.paperLines) {
        const LineStyle& style = paper[((entry->colour % 16) + 16) % 16];
        // A swatch wide enough for its dash to show.
        painter.setPen(StyledPen(style, std::max(lineWidth * style.weight, 0.75 * unitsPerPoint)));
        painter.drawLine(from, to);
      } else {
        painter.fillRect(box, kPlotBackground);
        painter.setPen(QPen(PaletteColour(entry->colour), std::max(2.0, line / 6)));
        painter.drawLine(from, to);
      }
      painter.setPen(kInk);
      const double w = fm.horizontalAdvance(entry->meaning);
      painter.drawText(QRectF(box.right() + line * 0.4, rowTop, w + line, line * 1.3),
                       Qt::AlignLeft | Qt::AlignVCenter, entry->meaning);
      x = box.right() + line * 0.4 + w + line;
    }
    rowTop += line * 1.3;
  }

  if (!axes.title.isEmpty()) {
    painter.setFont(titleFont);
    painter.setPen(kInk);
    painter.drawText(QRectF(0, line * 0.3, size.width(), line * 1.6), Qt::AlignCenter, axes.title);
  }
  painter.restore();
}

double FrameDotsPerInch(const FigureLook& look) {
  if (look.dotsPerInch > 0) return look.dotsPerInch;
  const bool inPoints = look.theme->textInPoints || look.theme->linesInPoints || look.textPoints > 0 ||
                        look.linePoints > 0;
  return inPoints ? kDefaultDotsPerInch : 0;
}

Outcome WriteFramedFigure(const Plot& plot, const FigureAxes& axes, const FileName& path,
                          QSize size, const FigureLook& look) {
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return RefusedExtension(path);
  if (!size.isValid()) size = plot.LogicalSize();
  return PaintToFile(path, *format, size, FrameDotsPerInch(look), [&](QPainter& painter, const FileCanvas& canvas) {
    PaintFramedFigure(painter, canvas.size, plot, axes, canvas.vector, look, canvas.unitsPerPoint);
  });
}

}  // namespace pricemaps::plots
