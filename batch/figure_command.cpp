#include "batch/figure_command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSize>
#include <QString>
#include <cstdio>
#include <ostream>

#include "maps/map_evaluation.h"
#include "maps/step_count.h"
#include "plots/coefficient_plots.h"
#include "plots/density_plot.h"
#include "plots/figure_axes.h"
#include "plots/figure_file.h"
#include "plots/framed_figure.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "plots/target_plot.h"
#include "plots/up_probability_plot.h"

namespace pricemaps::batch {
namespace {

// The colour of the price modelling window's first path.
constexpr int kFirstPathColour = 13;
// A long path or count looks at the stop check this often.
constexpr std::uint64_t kStopInterval = 65536;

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

bool Stopped(const StopCheck& stop, std::uint64_t step) {
  return step % kStopInterval == 0 && stop && stop();
}

// The path of the price modelling window's "Draw": `steps` random steps from `initial`, as
// `steps` + 1 iterations, in the colour of its first path.
bool DrawPath(ModelState& m, plots::Plot& plot, double initial, std::uint64_t steps,
              const StopCheck& stop) {
  m.iterations = static_cast<double>(steps) + 1;
  plots::SetPricePathScale(m, plot);
  double x = StartPoint(m, initial);
  double previous = m.KK * x;
  for (std::uint64_t step = 1; step <= steps; ++step) {
    x = RandomStep(m, x);
    const double price = m.KK * x;
    plots::DrawPricePathPiece(plot, static_cast<std::int64_t>(step) + 1, previous, price,
                              kFirstPathColour);
    previous = price;
    if (Stopped(stop, step)) return false;
  }
  return true;
}

// The empirical density window after one count of `steps` steps and "Draw".
bool DrawDensity(ModelState& m, plots::Plot& plot, double initial, std::uint64_t steps,
                 const StopCheck& stop) {
  m.empiricalDensity.Fill(0);
  if (!CountVisits(m, initial, steps, m.empiricalDensity, stop)) return false;
  m.empiricalMax = 0;
  for (int i = 1; i <= NN; ++i) {
    if (m.empiricalDensity(i) > m.empiricalMax) m.empiricalMax = m.empiricalDensity(i);
  }
  plots::SetDensityScale(m, plot);
  plots::DrawDensityPlot(m, plot);
  return true;
}

// The name the windows give the figure, which names its axes.
QString FigureName(const FigureRequest& request) {
  switch (request.kind) {
    case FigureKind::Target:
      return QStringLiteral("lognormal");
    case FigureKind::Maps:
      return QStringLiteral("map_graphs");
    case FigureKind::Path:
      return QStringLiteral("price_paths");
    case FigureKind::Density:
      return QStringLiteral("empirical_density");
    case FigureKind::UpProbability:
      return QStringLiteral("up_probability");
    case FigureKind::Coefficients:
      return request.coefficient == 'c' ? QStringLiteral("c_coefficients")
                                        : QStringLiteral("d_coefficients");
  }
  return {};
}

}  // namespace

FigureSize WindowPictureSize(FigureKind kind) {
  switch (kind) {
    case FigureKind::Target:
      return {593, 377};
    case FigureKind::Maps:
      return {713, 521};
    case FigureKind::Path:
      return {929, 361};
    case FigureKind::Density:
    case FigureKind::UpProbability:
      return {641, 377};
    case FigureKind::Coefficients:
      return {601, 153};
  }
  return {1, 1};
}

int RunPlotCommand(ModelState& m, const FigureRequest& request, double initial, std::ostream& err,
                   const StopCheck& stop) {
  EnsureGuiApplication();
  const FigureSize windowSize = WindowPictureSize(request.kind);
  const QSize size = request.width > 0 ? QSize(request.width, request.height)
                                       : QSize(windowSize.width, windowSize.height);
  plots::Plot plot(size);
  plot.SetBackColour(kPlotBackground);
  bool finished = true;
  switch (request.kind) {
    case FigureKind::Target:
      if (plots::DrawTargetPlot(m, plot) == plots::TargetDensity::kNotScalable) {
        err << "pricemaps-batch: plot: the density has no value above 0 at the cell ends; only the "
               "cell probabilities are drawn\n";
      }
      break;
    case FigureKind::Maps:
      m.minX = request.minX;
      m.maxX = request.maxX;
      m.mapChoice = request.maps;
      m.minY = MaxOf(0, m.minX - m.s / 200.0);
      m.maxY = MinOf(1, m.maxX + m.s / 200.0);
      plots::DrawMapGraphs(m, plot);
      break;
    case FigureKind::Path:
      finished = DrawPath(m, plot, initial, request.steps, stop);
      break;
    case FigureKind::Density:
      finished = DrawDensity(m, plot, initial, request.steps, stop);
      break;
    case FigureKind::UpProbability:
      plots::SetUpProbabilityScale(m, plot);
      plots::DrawUpProbabilityPlot(m, plot);
      break;
    case FigureKind::Coefficients: {
      plots::Plot other(size);
      other.SetBackColour(kPlotBackground);
      if (request.coefficient == 'c') {
        plots::DrawCoefficientPlots(m, plot, other);
      } else {
        plots::DrawCoefficientPlots(m, other, plot);
      }
      break;
    }
  }
  if (!finished) {
    err << "pricemaps-batch: plot: interrupted\n";
    return 1;
  }
  const QString file = QString::fromStdString(request.file);
  Outcome written;
  if (request.axes) {
    plots::FigureAxes axes = plots::AxesOf(FigureName(request));
    axes.title = QString::fromStdString(request.title);
    written = plots::WriteFramedFigure(plot, axes, file);
  } else {
    written = plots::WriteFigure(plot, file);
  }
  if (!written) {
    err << "pricemaps-batch: " << written.reason << '\n';
    return 1;
  }
  return 0;
}

}  // namespace pricemaps::batch
