#include "plots/paint_to_file.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "plots/encoded_file.h"
#include "plots/figure_theme.h"
#include "plots/xml_safe_text.h"

namespace pricemaps::plots {

namespace {

// The title a figure file carries: its name without the folder and the extension, as shown.
QString TitleOf(const FileName& path) { return QFileInfo(path.Shown()).completeBaseName(); }

// The SVG generator writes its title into the file as it is given.

}  // namespace

Outcome PaintToFile(const FileName& path, FigureFormat format, QSize pixels, double dotsPerInch,
                    const FigurePainting& paint) {
  if (pixels.width() < 1 || pixels.height() < 1) return CannotWrite(path, QStringLiteral("the size is empty"));
  const bool resolved = dotsPerInch > 0;
  const double dpi = resolved ? dotsPerInch : kDefaultDotsPerInch;
  return WriteEncodedFile(path, [&](QIODevice& out) {
    switch (format) {
      case FigureFormat::kPng: {
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::white);
        if (resolved) {
          const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
          picture.setDotsPerMeterX(perMetre);
          picture.setDotsPerMeterY(perMetre);
        }
        {
          QPainter painter(&picture);
          paint(painter, {QSizeF(pixels), false, dpi / 72});
        }
        return picture.save(&out, "PNG") ? QString() : QStringLiteral("PNG encoding failed");
      }
      case FigureFormat::kSvg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(pixels);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setResolution(static_cast<int>(std::lround(dpi)));
        svg.setTitle(EscapedXmlText(TitleOf(path)));
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("the drawing could not start");
        paint(painter, {QSizeF(pixels), true, dpi / 72});
        return QString();
      }
      case FigureFormat::kPdf: {
        // One device unit a point: at 72 dots per inch a device unit is a point. At a
        // resolution the page is the pixels' size in inches, and the painting is scaled so that
        // it paints in pixels, as on a PNG of that resolution.
        const double pointsPerPixel = resolved ? 72 / dpi : 1;
        QPdfWriter pdf(&out);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(pixels) * pointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(TitleOf(path));
        QPainter painter;
        if (!painter.begin(&pdf)) return QStringLiteral("the drawing could not start");
        painter.scale(pointsPerPixel, pointsPerPixel);
        paint(painter, {QSizeF(pixels), true, resolved ? dpi / 72 : 1});
        return QString();
      }
    }
    return QStringLiteral("unknown format");
  });
}

}  // namespace pricemaps::plots
