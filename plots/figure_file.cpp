/*
 * Settles the format from the name's extension first, so an unknown one is refused before
 * Plot::Write is called. Then passes the plot on with a size in pixels or logical units, as the
 * format needs.
 */
#include "plots/figure_file.h"

#include <algorithm>
#include <cctype>

#include "plots/plot.h"

namespace pricemaps::plots {

std::optional<FigureFormat> FigureFormatOf(const FileName& name) {
  const std::string& path = name.bytes;
  // The extension is what follows the last dot of the last part of the name (none for a name
  // that ends in a dot or has none).
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "out.d/fig" has its dot at 3 and slash at
  // 5, so no format.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  // std::tolower is undefined for negative char values, hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (extension == "png") return FigureFormat::kPng;
  if (extension == "svg") return FigureFormat::kSvg;
  if (extension == "pdf") return FigureFormat::kPdf;
  return std::nullopt;
}

Outcome RefusedExtension(const FileName& path) {
  return Outcome::Failure("Cannot write " + path.bytes + ": the name must end in " + kFigureExtensions,
                          std::string("Not saved: the name must end in ") + kFigureExtensions);
}

Outcome WriteFigure(const Plot& plot, const FileName& path, int magnification, double dotsPerInch) {
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return RefusedExtension(path);
  const int times = magnification < 1 ? 1 : magnification;
  switch (*format) {
    case FigureFormat::kPng:
      // Sized from the image's own pixels: 3 times an 800 x 600 image asks for 2400 x 1800. At 1
      // an invalid QSize is passed instead.
      return plot.Write(path, *format, times == 1 ? QSize() : plot.Image().size() * times, dotsPerInch);
    case FigureFormat::kSvg:
    case FigureFormat::kPdf:
      return plot.Write(path, *format, plot.LogicalSize() * times, dotsPerInch);
  }
  return Outcome::Failure("Cannot write " + path.bytes);
}

}  // namespace pricemaps::plots
