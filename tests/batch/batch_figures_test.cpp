// The plot and fit commands of pricemaps-batch: every kind of figure in every format holds the
// drawing, at the window's picture size or the one asked for, and the fit row measures the counts
// of the density command.

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QString>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/command_line.h"
#include "support/batch_run.h"
#include "maps/rebuild_model.h"
#include "model/density_fit.h"
#include "model/model_state.h"
#include "model/target_distribution.h"
#include "plots/figure_description.h"
#include "plots/palette.h"
#include "support/plot_files.h"
#include "runfile/file_numbers.h"
#include "support/temp_dir.h"

namespace pricemaps {
namespace {

using plots::testing::ReadPdf;
using plots::testing::ReadSvg;
using testing::BatchRun;
using testing::Fields;
using testing::Lines;
using testing::RunBatchOn;
using testing::TempDir;

struct FigureCase {
  std::vector<std::string> before;  // options before the command
  std::vector<std::string> kind;    // KIND [N]
  std::vector<std::string> after;   // options of the plot command
  int width, height;                // the size of the files
};

std::string Named(const FigureCase& c) {
  std::string what;
  for (const auto* part : {&c.before, &c.kind, &c.after}) {
    for (const std::string& arg : *part) what += arg + " ";
  }
  return what;
}

// The colours that the image holds, with their pixel counts.
std::map<QRgb, int> Colours(const QImage& image) {
  std::map<QRgb, int> colours;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) ++colours[rgb.pixel(x, y)];
  }
  return colours;
}

TEST(BatchFigures, EveryKindInEveryFormatHoldsTheDrawing) {
  TempDir dir;
  const FigureCase cases[] = {
      {{}, {"target"}, {}, 593, 377},
      {{}, {"maps"}, {"--min-x", "0.2", "--max-x=0.6", "--maps", "up"}, 713, 521},
      {{"--seed", "3"}, {"path", "300"}, {}, 929, 361},
      {{}, {"density", "20000"}, {}, 641, 377},
      {{"--set", "alpha=0.3"}, {"upprob"}, {}, 641, 377},
      {{"--set", "s=5"}, {"coefficients"}, {}, 601, 153},
      {{}, {"coefficients"}, {"--coefficients", "d"}, 601, 153},
      {{}, {"target"}, {"--size", "300x200"}, 300, 200},
      // The plot's own options, as every other, may also stand before the command.
      {{"--size=240x160", "--seed", "2"}, {"path", "50"}, {}, 240, 160},
  };
  for (const FigureCase& c : cases) {
    const std::string what = Named(c);
    std::vector<QColor> svgLines;
    for (const char* extension : {"png", "svg", "pdf"}) {
      const std::string file = dir.File(std::string("figure.") + extension);
      std::vector<std::string> args = c.before;
      args.emplace_back("plot");
      args.insert(args.end(), c.kind.begin(), c.kind.end());
      args.push_back(file);
      args.insert(args.end(), c.after.begin(), c.after.end());
      const BatchRun run = RunBatchOn(args);
      ASSERT_EQ(run.status, 0) << what << extension << ": " << run.err;
      EXPECT_EQ(run.out, "") << what;
      EXPECT_EQ(run.err, "") << what;
    }
    const QString base = QString::fromStdString(dir.File("figure."));

    const auto svg = ReadSvg(base + QStringLiteral("svg"));
    ASSERT_TRUE(svg.valid) << what;
    EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(c.width).arg(c.height)) << what;
    EXPECT_EQ(svg.background, kPlotBackground) << what;
    ASSERT_FALSE(svg.strokes.lines.empty()) << what;

    // The PDF holds the same lines in the same order and colours.
    const auto pdf = ReadPdf(base + QStringLiteral("pdf"));
    EXPECT_EQ(pdf.pages, 1) << what;
    EXPECT_EQ(pdf.mediaBox, QStringLiteral("[0 0 %1 %2]").arg(c.width).arg(c.height)) << what;
    EXPECT_EQ(pdf.strokes.lines, svg.strokes.lines) << what;

    // The PNG is the picture at its size, on the plot's background, in the colours of the lines.
    const QImage png(base + QStringLiteral("png"));
    ASSERT_EQ(png.size(), QSize(c.width, c.height)) << what;
    const std::map<QRgb, int> colours = Colours(png);
    const auto most = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(QColor(most->first), kPlotBackground) << what;
    for (const QColor& line : svg.strokes.lines) {
      EXPECT_TRUE(colours.count(line.rgb())) << what << line.name().toStdString();
    }
  }
}

// The plot command knows the figures of the program's table, each by its name, with its steps
// where it takes them, and draws it at its window picture's size; the usage lists them all.
TEST(BatchFigures, TheKindsAndSizesAreThoseOfTheFigureTable) {
  TempDir dir;
  const batch::ParsedCommandLine unknown = batch::ParseCommandLine({"plot", "pie", "a.png"});
  EXPECT_FALSE(unknown.line);
  const std::string& error = unknown.error;
  ASSERT_FALSE(plots::FigureDescriptions().empty());
  for (const plots::FigureDescription& figure : plots::FigureDescriptions()) {
    const std::string name(figure.name);
    EXPECT_NE(error.find(name + (figure.takesSteps ? " N" : "")), std::string::npos) << error;
    std::vector<std::string> args{"plot", name};
    if (figure.takesSteps) args.emplace_back("40");
    const std::string file = dir.File(name + ".png");
    args.push_back(file);
    const batch::ParsedCommandLine parsed = batch::ParseCommandLine(args);
    ASSERT_TRUE(parsed.line) << name << ": " << parsed.error;
    EXPECT_EQ(parsed.line->command.figure.kind, name);
    EXPECT_EQ(parsed.line->command.figure.steps, figure.takesSteps ? 40u : 0u);
    const BatchRun run = RunBatchOn(args);
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(QImage(QString::fromStdString(file)).size(), QSize(figure.width, figure.height)) << name;
  }
}

TEST(BatchFigures, TheMapChoiceTheModelAndTheInitialPriceShapeTheFigure) {
  TempDir dir;
  auto lines = [&](std::vector<std::string> args) {
    args.push_back(dir.File("maps.svg"));
    const BatchRun run = RunBatchOn(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadSvg(QString::fromStdString(dir.File("maps.svg"))).strokes.lines;
  };
  const std::vector<QColor> both = lines({"plot", "maps", "--maps", "both"});
  const std::vector<QColor> up = lines({"plot", "maps", "--maps=up"});
  const std::vector<QColor> down = lines({"plot", "maps", "--maps", "down"});
  EXPECT_EQ(both, lines({"plot", "maps"}));
  // Both maps: the grid and the diagonal once, the pieces of either map added.
  EXPECT_LT(up.size(), both.size());
  EXPECT_EQ(up.size(), down.size());
  EXPECT_NE(up, down);
  EXPECT_NE(lines({"plot", "maps", "--min-x", "0.5"}).size(), both.size());
  // Another model draws other maps in the same colours.
  const std::string file = dir.File("maps.png");
  ASSERT_EQ(RunBatchOn({"plot", "maps", file}).status, 0);
  const QImage usual(QString::fromStdString(file));
  ASSERT_EQ(RunBatchOn({"--set", "s=5", "plot", "maps", file}).status, 0);
  EXPECT_NE(QImage(QString::fromStdString(file)), usual);
  // A path starts at the initial price.
  const std::string path = dir.File("path.png");
  ASSERT_EQ(RunBatchOn({"--seed", "1", "plot", "path", "50", path}).status, 0);
  const QImage fromHalfKK(QString::fromStdString(path));
  ASSERT_EQ(RunBatchOn({"--seed", "1", "--initial", "3", "plot", "path", "50", path}).status, 0);
  EXPECT_NE(QImage(QString::fromStdString(path)), fromHalfKK);
}

TEST(BatchFigures, FilesThatCannotBeWrittenAndStoppedRunsExit1WithoutAFile) {
  TempDir dir;
  const std::string missing = dir.File("no-such-dir/figure.png");
  const BatchRun unwritable = RunBatchOn({"plot", "target", missing});
  EXPECT_EQ(unwritable.status, batch::kExitFileError);
  EXPECT_NE(unwritable.err.find("Cannot write " + missing), std::string::npos) << unwritable.err;

  for (const std::vector<std::string>& kind : {std::vector<std::string>{"path", "1000000"},
                                               std::vector<std::string>{"density", "1000000"}}) {
    std::vector<std::string> args = {"plot"};
    args.insert(args.end(), kind.begin(), kind.end());
    args.push_back(dir.File("stopped.png"));
    const BatchRun stopped = RunBatchOn(args, [] { return true; });
    EXPECT_EQ(stopped.status, batch::kExitFileError) << kind[0];
    EXPECT_NE(stopped.err.find("plot: interrupted"), std::string::npos) << stopped.err;
  }
  const BatchRun fit = RunBatchOn({"fit", "1000000"}, [] { return true; });
  EXPECT_EQ(fit.status, batch::kExitFileError);
  EXPECT_EQ(fit.out, "");
  EXPECT_NE(fit.err.find("fit: interrupted"), std::string::npos) << fit.err;
  EXPECT_TRUE(dir.Entries().empty());
}

// The fit row measures the very counts that the density command prints for the same run.
TEST(BatchFigures, FitMeasuresTheCountsOfTheDensityCommand) {
  const BatchRun fit = RunBatchOn({"--seed", "11", "--initial", "4", "fit", "20000"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_EQ(fit.err, "");
  const std::vector<std::string> lines = Lines(fit.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "steps,total_variation,kolmogorov,largest_cell_difference");

  const BatchRun density = RunBatchOn({"--seed", "11", "--initial", "4", "density", "20000"});
  ASSERT_EQ(density.status, 0);
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  ASSERT_TRUE(BuildTargetDistribution(*m));
  Table<double, 1, NN> counts;
  const std::vector<std::string> rows = Lines(density.out);
  ASSERT_EQ(rows.size(), 201u);
  for (int i = 1; i <= NN; ++i) counts(i) = ParseDecimalNumber(Fields(rows[i]).at(1)).value_or(-1);
  const DensityFit expected = MeasureDensityFit(*m, counts);
  EXPECT_EQ(lines[1], "20000," + ShortestNumberText(expected.totalVariation) + "," +
                          ShortestNumberText(expected.kolmogorov) + "," +
                          ShortestNumberText(expected.largestCellDifference));
  // A run of some length is near the law, but not on it.
  EXPECT_GT(expected.totalVariation, 0);
  EXPECT_LT(expected.totalVariation, 0.5);
}

// The figure in the README is what the command beside it makes.
TEST(BatchFigures, TheReadmeFigureIsWhatItsCommandMakes) {
  TempDir dir;
  const std::string file = dir.File("empirical_density.png");
  const BatchRun run = RunBatchOn({"--seed", "7", "plot", "density", "300000", file});
  ASSERT_EQ(run.status, 0) << run.err;
  const QImage shown(QStringLiteral(PRICEMAPS_SOURCE_DIR "/docs/empirical_density.png"));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32),
            shown.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace pricemaps
