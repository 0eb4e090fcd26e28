#pragma once
// The plot command of pricemaps-batch: one figure of the windows, drawn by the same routine as
// the window draws it and written as PNG, SVG or PDF by the file name's extension, with no display.

#include <iosfwd>

#include "batch/plot_arguments.h"
#include "batch/progress_line.h"
#include "maps/visit_count.h"
#include "model/model_state.h"

namespace pricemaps::batch {

// Draws the figure on the built model and writes it, at the size of the window's picture that
// shows it unless --size asks for another; prints nothing on standard output. Returns
// the exit status (a file that cannot be written, or a run that was stopped, is a file error).
// A long figure (a path, a count) tells `progress` how far it is, and the line is erased once
// the drawing ends, before any message.
int RunPlotCommand(ModelState& m, const FigureRequest& request, double initial, std::ostream& err,
                   const StopCheck& stop, ProgressLine& progress);

}  // namespace pricemaps::batch
