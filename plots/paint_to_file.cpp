#include "plots/paint_to_file.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "plots/encoded_file.h"
#include "plots/xml_safe_text.h"

namespace pricemaps::plots {

namespace {

// The title a figure file carries: its name without the folder and the extension, as shown.
QString TitleOf(const FileName& path) { return QFileInfo(path.Shown()).completeBaseName(); }

// The SVG generator writes its title into the file as it is given.

}  // namespace

Outcome PaintToFile(const FileName& path, FigureFormat format, QSize size, const FigurePainting& paint) {
  if (size.width() < 1 || size.height() < 1) return CannotWrite(path, QStringLiteral("the size is empty"));
  return WriteEncodedFile(path, [&](QIODevice& out) {
    switch (format) {
      case FigureFormat::kPng: {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
          QPainter painter(&picture);
          paint(painter, false);
        }
        return picture.save(&out, "PNG") ? QString() : QStringLiteral("PNG encoding failed");
      }
      case FigureFormat::kSvg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(EscapedXmlText(TitleOf(path)));
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("the drawing could not start");
        paint(painter, true);
        return QString();
      }
      case FigureFormat::kPdf: {
        QPdfWriter pdf(&out);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(TitleOf(path));
        QPainter painter;
        if (!painter.begin(&pdf)) return QStringLiteral("the drawing could not start");
        paint(painter, true);
        return QString();
      }
    }
    return QStringLiteral("unknown format");
  });
}

}  // namespace pricemaps::plots
