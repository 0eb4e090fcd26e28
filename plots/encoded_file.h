#pragma once
// A figure file written as a run file is: under a temporary name, renamed over the target once
// whole. The file replaced is the one a link leads to, and it keeps its mode; a pipe, a device
// or a folder of that name, or a file the user may not write, is refused and left alone. The
// target is checked before the figure is encoded.

#include <QString>
#include <functional>

#include "model/outcome.h"
#include "plots/file_name.h"

class QIODevice;

namespace pricemaps::plots {

// `encode` writes the figure into memory (a few megabytes at the largest size) and returns why
// it could not, or an empty text.
Outcome WriteEncodedFile(const FileName& path, const std::function<QString(QIODevice&)>& encode);

// The failure "Cannot write PATH: WHY".
Outcome CannotWrite(const FileName& path, const QString& why);

}  // namespace pricemaps::plots
