/*
 * Checks a figure request, gathers the series data that the jumps figure may need, draws the
 * figure in memory and then writes it to the requested file, turning each way this can end into an
 * exit status. Control runs straight down with early returns: the figure's name and the series are
 * settled before the graphics application is set up, and the file is written only after a drawing
 * that was neither stopped nor refused. The model goes to the drawing routine together with one
 * record that holds everything asked. The stop check and the progress line reach that routine
 * through a single callback.
 */
#include "batch/figure_command.h"

#include <functional>
#include <ostream>

#include "analysis/price_series_reader.h"
#include "analysis/questions/dynamics_questions.h"
#include "batch/batch_command.h"
#include "batch/tool_messages.h"
#include "plots/asked_figure.h"
#include "plots/figure_description.h"
#include "plots/offscreen_application.h"

namespace pricemaps::batch {

// Messages go to `err` alone, and the result reports success only by 0. The model is taken by
// non-const reference and handed on to the drawing, and its KK also sets the cells on which a
// series is counted.
int RunPlotCommand(ModelState& m, const FigureRequest& request, double initial, std::ostream& err,
                   const StopCheck& stop, ProgressLine& progress) {
  // The name is looked up before anything costly, so an unknown kind ends here without a series
  // being read or a figure being drawn.
  if (plots::FigureNamed(request.kind) == nullptr) {
    SayOnStandardError(err, "plot: there is no figure called " + request.kind);
    return 1;
  }
  // jumps: the series' law of the move, from the file of --series on the model's cells.
  std::vector<double> seriesMoves;
  // An empty file name means that no series was asked for. seriesMoves then stays empty and is
  // passed on that way, so the figure gets the model's law alone.
  if (!request.seriesFile.empty()) {
    // The kind is tested before the file is opened, so --series with another figure is refused as
    // a usage error whether or not the file exists.
    if (request.kind != plots::kJumpsFigure) {
      SayOnStandardError(err, "plot: --series is for plot jumps only");
      return kExitUsageError;
    }
    // The reader fills `kept` through its reference, and the question below takes the prices from
    // there. `read` holds the status, the error text and the line numbers, so both must live until
    // the refusal message is built.
    analysis::KeptPrices kept;
    const analysis::SeriesRead read = analysis::ReadPriceSeriesFile(
        request.seriesFile, {request.seriesColumn, request.seriesSkipMissing}, kept, stop);
    if (!read.ok()) {
      SayOnStandardError(err, "plot: " + read.error);
      // Malformed content is the user's input to correct and gives the usage status; every other
      // failure of the read gives the file status.
      return read.status == analysis::SeriesRead::Status::Malformed ? kExitUsageError : kExitFileError;
    }
    // The moves are counted on cells set by the model's KK, so the series' bars and the model's
    // law share one scale. The result holds either the moves or a refusal, and refusal() is asked
    // for only once the test has shown that there are no moves.
    const auto moves = analysis::SeriesMovesQuestion(kept, m.KK);
    if (!moves) {
      const analysis::Refusal& refusal = moves.refusal();
      std::string message = "plot: " + analysis::SeriesName(request.seriesFile) + ": ";
      if (refusal.price) message += "line " + std::to_string(read.lines.LineOf(*refusal.price)) + ": ";
      SayOnStandardError(err, message + refusal.text);
      return kExitUsageError;
    }
    // The moves are copied out because `moves` ends with this block, while the figure is drawn
    // further down.
    seriesMoves = *moves;
  }
  // This has to come before the drawing. Standing after the refusals above, it is not reached by a
  // request that fails on its kind or its series.
  plots::EnsureOffscreenGuiApplication("pricemaps-batch");
  // A size in inches is at a resolution, the screen's unless asked.
  const double dotsPerInch = request.dotsPerInch > 0 ? request.dotsPerInch
                             : request.widthInches > 0 ? kDefaultFigureDotsPerInch
                                                       : 0;
  // Designated initializers must follow the order in which AskedFigure declares its fields, so a
  // reordering there has to be matched here. The start price comes from the `initial` argument,
  // and the resolution is the one worked out above, not the raw value of the request.
  const plots::AskedFigure asked{.kind = request.kind,
                                 .steps = request.steps,
                                 .startPrice = initial,
                                 .width = request.width,
                                 .height = request.height,
                                 .minX = request.minX,
                                 .maxX = request.maxX,
                                 .maps = request.maps,
                                 .coefficient = request.coefficient,
                                 .chains = request.chains,
                                 .threads = request.threads,
                                 .axes = request.axes,
                                 .title = request.title,
                                 .theme = request.theme,
                                 .xInPrice = request.xInPrice,
                                 .textPoints = request.textPoints,
                                 .linePoints = request.linePoints,
                                 .dotsPerInch = dotsPerInch,
                                 .seriesMoves = seriesMoves};
  // The reporter is made once, outside the callback, and captured by reference, so it must outlive
  // the drawing call. It is called without a test for emptiness, so Reporter has to return
  // something callable.
  const std::function<void(std::uint64_t)> report = progress.Reporter();
  // The drawing calls this with the steps done so far and goes on while it returns true. Progress
  // is reported before the stop check, so the last count is passed on even when the run is about
  // to stop. An empty `stop` is allowed and means that the callback never asks for an end.
  const plots::DrawnFigure drawn = plots::DrawAskedFigure(m, asked, [&stop, &report](std::uint64_t done) {
    report(done);
    return !(stop && stop());
  });
  // The erase comes before the outcome is looked at, so it happens for a stopped, a refused and a
  // finished drawing alike.
  progress.Erase();
  // A stopped drawing returns before the write below, so no partial figure reaches the file.
  if (drawn.outcome.end == plots::FigureOutcome::End::kStopped) {
    err << "pricemaps-batch: plot: interrupted\n";
    return 1;
  }
  // The reason is printed before the refusal is tested because a figure that was drawn may carry
  // one too. In that case it serves as a remark, and the command goes on to write the file.
  if (!drawn.outcome.said.reason.empty()) SayOnStandardError(err, "plot: " + drawn.outcome.said.reason);
  if (drawn.outcome.end == plots::FigureOutcome::End::kRefused) return 1;
  // This is the only step that writes the figure's file. The reason of a failed write is printed
  // as it stands, without the "plot: " prefix that the other messages get here.
  const Outcome written = plots::WriteDrawnFigure(drawn, plots::FileName(request.file));
  if (!written) {
    SayOnStandardError(err, written.reason);
    return 1;
  }
  return 0;
}

}  // namespace pricemaps::batch
