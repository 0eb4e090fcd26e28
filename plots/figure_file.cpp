#include "plots/figure_file.h"

#include <QFileInfo>

#include "plots/plot.h"

namespace pricemaps::plots {

std::optional<FigureFormat> FigureFormatOf(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == QLatin1String("png")) return FigureFormat::kPng;
  if (extension == QLatin1String("svg")) return FigureFormat::kSvg;
  if (extension == QLatin1String("pdf")) return FigureFormat::kPdf;
  return std::nullopt;
}

Outcome WriteFigure(const Plot& plot, const QString& path, int magnification) {
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) {
    return Outcome::Failure("Cannot write " + path.toStdString() + ": the name must end in " +
                                kFigureExtensions,
                            std::string("Not saved: the name must end in ") + kFigureExtensions);
  }
  const int times = magnification < 1 ? 1 : magnification;
  switch (*format) {
    case FigureFormat::kPng:
      return plot.WritePng(path, times == 1 ? QSize() : plot.Image().size() * times);
    case FigureFormat::kSvg:
      return plot.WriteSvg(path, plot.LogicalSize() * times);
    case FigureFormat::kPdf:
      return plot.WritePdf(path, plot.LogicalSize() * times);
  }
  return Outcome::Failure("Cannot write " + path.toStdString());
}

}  // namespace pricemaps::plots
