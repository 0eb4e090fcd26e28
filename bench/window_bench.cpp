// Timings of the heaviest window handlers, on real windows of the offscreen platform, of the plot
// exports, and the floor of the path drawing: the same segments rasterised in one batch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "maps/map_evaluation.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "windows/common/form.h"
#include "windows/common/text_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/upprob/form6_up_probability.h"

namespace pricemaps::bench {
namespace {

using ui::Form2;
using ui::Form3;
using ui::Form4;
using ui::Form5;
using ui::Form6;

// Lets closed windows go and pending paints run, outside the timed part.
void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// A model at band half-width s with its windows, the given window shown.
template <class F>
struct Shown {
  explicit Shown(int s) {
    BuildModelInto(state, s);
    form = &windows.Show<F>();
    Settle();
  }
  ModelState state;
  ui::WindowRegistry windows{state};
  F* form = nullptr;
};

void BM_Form3Draw(benchmark::State& state) {
  Shown<Form3> w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.form->Command1Click();
  Settle();
}
BENCHMARK(BM_Form3Draw)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

void BM_Form6Draw(benchmark::State& state) {
  Shown<Form6> w(13);
  for (auto _ : state) w.form->Command1Click();
  Settle();
}
BENCHMARK(BM_Form6Draw)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", LeastOf);

void BM_Form4Draw(benchmark::State& state) {
  Shown<Form4> w(13);
  ui::SetBoxText(w.form->Text2, QString::number(state.range(0)));
  for (auto _ : state) {
    w.form->Command1Click();
    state.PauseTiming();
    w.form->Command5Click();  // "Clear image", so every drawing starts on an empty picture
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Form4Draw)
    ->ArgName("iterations")
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The yardstick of "Draw": the same random steps from the same start on the same model, not drawn.
void BM_Form4DrawSteps(benchmark::State& state) {
  Shown<Form4> w(13);
  const auto steps = static_cast<std::uint64_t>(state.range(0)) - 1;
  for (auto _ : state) {
    double x = StartPoint(w.state, w.state.initialValue);
    for (std::uint64_t step = 0; step < steps; ++step) x = RandomStep(w.state, x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Form4DrawSteps)
    ->ArgName("iterations")
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

void BM_Form4EmpiricalDensity(benchmark::State& state) {
  Shown<Form4> w(13);
  for (auto _ : state) {
    w.form->Command6Click();
    state.PauseTiming();
    w.windows.Close<Form5>();
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Form4EmpiricalDensity)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

void BM_Form2Continue(benchmark::State& state) {
  ModelState model;
  ui::WindowRegistry windows{model};
  SetStartValues(model);
  for (auto _ : state) {
    state.PauseTiming();
    Form2& form = windows.Show<Form2>();
    Settle();
    state.ResumeTiming();
    form.Command2Click();
    state.PauseTiming();
    windows.Close<ui::Form1>();
    Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Form2Continue)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", LeastOf);

// The segments of a path of a million steps as the price modelling window places them, in the
// plot's logical pixels.
std::vector<QLineF> PathSegments(const ModelState& start, QSize size, std::int64_t steps) {
  ModelState m = start;
  m.iterations = static_cast<double>(steps);
  plots::Plot plot(size);
  plots::SetPricePathScale(m, plot);
  std::vector<QLineF> segments;
  segments.reserve(static_cast<std::size_t>(steps));
  double x = StartPoint(m, m.KK / 2);
  double previous = m.KK * x;
  for (std::int64_t i = 2; i <= steps; ++i) {
    x = RandomStep(m, x);
    const double price = m.KK * x;
    segments.emplace_back(plot.ToPixel(static_cast<float>(i - 1), static_cast<float>(previous)),
                          plot.ToPixel(static_cast<float>(i), static_cast<float>(price)));
    previous = price;
  }
  return segments;
}

// The floor of the path drawing: the same million segments in one drawLines call of one painter.
void BM_BareRasterising(benchmark::State& state) {
  Shown<Form4> w(13);
  const QSize size = w.form->Picture1->plot().LogicalSize();
  const std::vector<QLineF> segments =
      PathSegments(w.state, size, static_cast<std::int64_t>(state.range(0)));
  QImage image(size, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    image.fill(kPlotBackground);
    state.ResumeTiming();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(PaletteColour(12), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  }
}
BENCHMARK(BM_BareRasterising)
    ->ArgName("segments")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The exports of the map graphs (a figure of some 14000 listed lines).
enum class Export { kPng, kPngScaled, kSvg, kPdf };

void BM_PlotExport(benchmark::State& state) {
  auto m = BuiltModel(13);
  m->minX = 0;
  m->maxX = 1;
  m->minY = 0;
  m->maxY = 1;
  m->mapChoice = std::string(plots::kBothMaps);
  plots::Plot plot(QSize(640, 480));
  plot.SetBackColour(kPlotBackground);
  plots::DrawMapGraphs(*m, plot);
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("figure"));
  const auto kind = static_cast<Export>(state.range(0));
  for (auto _ : state) {
    Outcome written;
    switch (kind) {
      case Export::kPng: written = plot.WritePng(path + ".png"); break;
      case Export::kPngScaled: written = plot.WritePng(path + ".png", QSize(1280, 960)); break;
      case Export::kSvg: written = plot.WriteSvg(path + ".svg"); break;
      case Export::kPdf: written = plot.WritePdf(path + ".pdf"); break;
    }
    if (!written) state.SkipWithError(written.reason.c_str());
  }
}
BENCHMARK(BM_PlotExport)
    ->ArgName("png_scaledpng_svg_pdf")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
