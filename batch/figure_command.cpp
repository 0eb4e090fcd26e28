#include "batch/figure_command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSize>
#include <QString>
#include <cstdio>
#include <functional>
#include <ostream>

#include "batch/tool_messages.h"
#include "plots/figure_description.h"
#include "plots/figure_file.h"
#include "plots/figure_theme.h"
#include "plots/framed_figure.h"
#include "plots/palette.h"
#include "plots/plot.h"

namespace pricemaps::batch {
namespace {

// The colour of the price modelling window's first path.
constexpr int kFirstPathColour = 13;

// Qt's notes about its own set-up (a missing runtime directory, a font it replaced) say nothing
// about the figure; only its errors reach standard error, so a figure drawn and written leaves
// standard error empty, as every other command does.
void KeepQtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "pricemaps-batch: %s\n", message.toLocal8Bit().constData());
  }
}

// The painting of the plots wants a GUI application; the offscreen platform needs no display.
// It is made once and kept until the process ends: the tool draws one figure and exits, and a
// GUI application taken down and made again within one process is not worth the risk.
void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  qInstallMessageHandler(KeepQtErrorsOnly);
  static int argc = 3;
  static char name[] = "pricemaps-batch";
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  static QGuiApplication* const app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

int RunPlotCommand(ModelState& m, const FigureRequest& request, double initial, std::ostream& err,
                   const StopCheck& stop, ProgressLine& progress) {
  const plots::FigureDescription* figure = plots::FigureNamed(request.kind);
  if (figure == nullptr) {
    SayOnStandardError(err, "plot: there is no figure called " + request.kind);
    return 1;
  }
  EnsureGuiApplication();
  const QSize size = request.width > 0 ? QSize(request.width, request.height)
                                       : QSize(figure->width, figure->height);
  // A size in inches is at a resolution, the screen's unless asked.
  const double dotsPerInch = request.dotsPerInch > 0 ? request.dotsPerInch
                             : request.widthInches > 0 ? kDefaultFigureDotsPerInch
                                                       : 0;
  plots::Plot plot(size);
  plot.SetBackColour(kPlotBackground);
  // What the window takes from its controls, the tool takes from the request: the path's points
  // are its steps and its start, the maps' range and choice those of the options.
  if (figure->name == plots::kPricePathFigure) m.iterations = static_cast<double>(request.steps) + 1;
  if (figure->name == plots::kMapGraphsFigure) {
    m.minX = request.minX;
    m.maxX = request.maxX;
    m.mapChoice = request.maps;
  }
  const plots::FigureOptions options{.steps = request.steps,
                                     .startPrice = initial,
                                     .colour = kFirstPathColour,
                                     .coefficient = request.coefficient,
                                     // The progress line reads the count of steps alone.
                                     .pathPlacing = plots::PathPlacing::kBesideTheSteps,
                                     .chains = request.chains,
                                     .threads = request.threads};
  const std::function<void(std::uint64_t)> report = progress.Reporter();
  const plots::FigureOutcome drawn =
      figure->prepareAndDraw(m, plot, options, [&stop, &report](std::uint64_t done) {
        report(done);
        return !(stop && stop());
      });
  progress.Erase();
  if (drawn.end == plots::FigureOutcome::End::kStopped) {
    err << "pricemaps-batch: plot: interrupted\n";
    return 1;
  }
  if (!drawn.said.reason.empty()) SayOnStandardError(err, "plot: " + drawn.said.reason);
  if (drawn.end == plots::FigureOutcome::End::kRefused) return 1;
  const plots::FileName file(request.file);
  Outcome written;
  if (request.axes) {
    const plots::FigureTheme* theme = plots::ThemeNamed(request.theme);
    const plots::FigureLook look{.theme = theme != nullptr ? theme : &plots::kWindowTheme,
                                 .xInPrice = request.xInPrice,
                                 .dotsPerInch = dotsPerInch,
                                 .textPoints = request.textPoints,
                                 .linePoints = request.linePoints};
    plots::FigureAxes axes = plots::AxesOf(figure->PictureFor(options), look, m.KK);
    axes.title = QString::fromStdString(request.title);
    written = plots::WriteFramedFigure(plot, axes, file, QSize(), look);
  } else {
    written = plots::WriteFigure(plot, file, 1, dotsPerInch);
  }
  if (!written) {
    SayOnStandardError(err, written.reason);
    return 1;
  }
  return 0;
}

}  // namespace pricemaps::batch
