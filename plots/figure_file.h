#pragma once
// A plot written to a file whose type its name's extension gives: ".png", ".svg" or ".pdf", in
// any mix of capitals. The windows' save and the batch tool's plot command both write through
// here, so a figure saved from a window and one drawn by the batch tool are the same file.

#include <optional>

#include "model/outcome.h"
#include "plots/file_name.h"

namespace pricemaps::plots {

class Plot;

enum class FigureFormat { kPng, kSvg, kPdf };

// The format the file name's extension names; none for any other extension.
std::optional<FigureFormat> FigureFormatOf(const FileName& path);

// The text that names the accepted extensions in messages.
inline constexpr const char* kFigureExtensions = ".png, .svg or .pdf";

// The refusal of a name whose extension is none of those.
Outcome RefusedExtension(const FileName& path);

// Writes the plot. `magnification` (at least 1) enlarges the file: a PNG then has that many
// times the pixels of the picture, an SVG or a PDF that many times its size in units. A file name
// with another extension writes nothing and says why.
// A `dotsPerInch` above 0 is the file's resolution (plots/paint_to_file.h).
Outcome WriteFigure(const Plot& plot, const FileName& path, int magnification = 1, double dotsPerInch = 0);

}  // namespace pricemaps::plots
