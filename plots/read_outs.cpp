/*
 * Turns a pointer position into the two-line text shown for a plot, with one function per plot.
 * Each builds the pointer line first, so that it can still be shown when there is no data at p.x,
 * then looks up the data there and joins the two through Lines. Positions go through
 * PointerNumber, which rounds to what a pixel can resolve, while values of the model go through
 * DataNumber, which does not round them to the pixel. The model, the plot and the path record are
 * only read.
 */
#include "plots/read_outs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/coefficient_press.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"
#include "model/uneven_scale.h"
#include "maps/map_evaluation.h"
#include "plots/map_graphs_plot.h"
#include "plots/node_piece_plot.h"
#include "plots/plot.h"
#include "plots/price_path_record.h"
#include "plots/up_probability_plot.h"
#include "runfile/file_numbers.h"

namespace pricemaps::plots {

namespace {

const QString kGap = QStringLiteral("   ");

// Values that are not finite or reach 1e15 go to PointerNumber, which writes them without a
// conversion to an integer; the rest fit a long long with room to spare.
QString WholeNumber(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return PointerNumber(value, 1);
  return QString::number(static_cast<long long>(std::llround(value)));
}

QString Lines(const QString& data, const QString& pointer) {
  return data + QLatin1Char('\n') + QStringLiteral("pointer: ") + pointer;
}

QString Nothing() { return QString::fromLatin1(kNothingDrawnHere); }

// Something is drawn on the plot since it was last cleared.
bool Drawn(const Plot& plot) { return plot.LineCount() > 0; }

// The cell 1..200 whose point (x = i) is nearest to x, when x lies within half a cell of one.
std::optional<int> NearestCell(double x) {
  // Written as a negated range test so that a NaN, which fails both comparisons, also gives no
  // cell.
  if (!(x >= 0.5 && x <= NN + 0.5)) return std::nullopt;
  // lround takes halves away from zero: 0.5 gives cell 1, but the upper edge NN + 0.5 would give
  // NN + 1, so the clamp brings it back to NN.
  return std::clamp(static_cast<int>(std::lround(x)), 1, NN);
}

// Stricter than PressColumnText: only columns 1 to m.s have a coefficient to tell, so anything
// else counts as no column.
std::optional<int> DrawnColumn(const ModelState& m, double x) {
  const std::optional<int> column = CoefficientColumn(m.s, x);
  if (!column || *column < 1 || *column > m.s) return std::nullopt;
  return column;
}

QString PressColumnText(const ModelState& m, double x) {
  const std::optional<int> column = CoefficientColumn(m.s, x);
  return QStringLiteral("column ") + (column ? QString::number(*column) : QStringLiteral("-"));
}

// An empty string means that no hand-drawn piece passes x; the callers test for it with isEmpty.
QString DrawnNodesText(const ModelState& m, int count, double x, const QString& name) {
  const std::optional<double> drawn = NodePiecesValueAt(m, count, x);
  return drawn ? name + DataNumber(*drawn) : QString();
}

}  // namespace

QString PointerNumber(double value, double perPixel) {
  if (!std::isfinite(value)) return QString::number(value);
  const double magnitude = std::fabs(value);
  // Ten decimals are the most shown below, so a magnitude under 1e-10 would lose its digits there.
  // Zero is let through to the plain form.
  if (magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-10)) {
    return QString::number(value, 'g', 6);
  }
  int decimals = 0;
  if (std::isfinite(perPixel) && perPixel > 0 && perPixel < 1) {
    // The decimals are the smallest count whose last place is no coarser than a pixel: for 0.02
    // per pixel, -log10 is about 1.7, so 2 decimals, and 0.5 reads as 0.50.
    decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(perPixel))), 0, 10);
  }
  QString text = QString::number(value, 'f', decimals);
  // A value just below zero that rounds to it reads as 0, not as "-0.00".
  if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0) text.remove(0, 1);
  return text;
}

QString DataNumber(double value) { return QString::fromStdString(ShortestNumberText(value)); }

QString TargetReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p) {
  const QString pointer = QStringLiteral("cell ") + WholeNumber(p.x) + kGap +
                          QStringLiteral("probability ") + PointerNumber(p.y, p.yPerPixel);
  const std::optional<int> cell = NearestCell(p.x);
  if (!Drawn(plot) || !cell) return Lines(Nothing(), pointer);
  QString data = QStringLiteral("cell ") + QString::number(*cell) + kGap +
                 QStringLiteral("probability ") + DataNumber(m.targetProb(*cell));
  // The white curve is drawn only where the density has a scale.
  if (DensityScale(m) > 0) {
    // The same price at which DrawTargetPlot takes the white curve at this cell. The number told
    // is the density itself, not the curve's height, which is multiplied by DensityScale.
    const double price = (*cell - 1) * m.priceStep;
    data += kGap + QStringLiteral("density ") + DataNumber(LognormalDensity(m, price)) +
            QStringLiteral(" at price ") + DataNumber(price);
  }
  return Lines(data, pointer);
}

QString MapGraphsReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p) {
  const QString pointer = QStringLiteral("x ") + PointerNumber(p.x, p.xPerPixel) + kGap +
                          QStringLiteral("map value ") + PointerNumber(p.y, p.yPerPixel);
  const bool up = m.mapChoice == kBothMaps || m.mapChoice == kUpMapOnly;
  const bool down = m.mapChoice == kBothMaps || m.mapChoice == kDownMapOnly;
  // The range comes from the plot, not from the model, so the test follows what was drawn. The
  // negated comparison also turns away a NaN.
  const DrawnRange range = DrawnMapRange(plot);
  if (!Drawn(plot) || (!up && !down) || !(p.x >= range.from && p.x <= range.to)) {
    return Lines(Nothing(), pointer);
  }
  QString data = QStringLiteral("x ") + PointerNumber(p.x, p.xPerPixel);
  if (up) data += kGap + QStringLiteral("up ") + DataNumber(UpMap(m, p.x));
  if (down) data += kGap + QStringLiteral("down ") + DataNumber(DownMap(m, p.x));
  return Lines(data, pointer);
}

QString PricePathReadOut(const PricePathRecord& path, const PointerPoint& p) {
  const QString pointer = QStringLiteral("step ") + WholeNumber(p.x) + kGap +
                          QStringLiteral("price ") + PointerNumber(p.y, p.yPerPixel);
  // The step found can differ from the pointer's: with first step 1 and a stride of 4 the record
  // holds 1, 5, 9 and so on, so a pointer at step 6 is told the price of step 5.
  const std::optional<PathPoint> point = path.Nearest(p.x);
  if (!point) return Lines(Nothing(), pointer);
  return Lines(QStringLiteral("step ") + QString::number(point->step) + kGap +
                   QStringLiteral("price ") + DataNumber(point->price),
               pointer);
}

QString DensityReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p) {
  const QString pointer = QStringLiteral("cell ") + WholeNumber(p.x) + kGap +
                          QStringLiteral("count ") + WholeNumber(p.y);
  const std::optional<int> cell = NearestCell(p.x);
  if (!Drawn(plot) || !cell) return Lines(Nothing(), pointer);
  // Summed afresh on each call, so the share always matches the current counts: 50 out of 1000
  // reads as 0.05. With no counts at all a dash stands in for the division by zero.
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += m.empiricalDensity(i);
  const double count = m.empiricalDensity(*cell);
  return Lines(QStringLiteral("cell ") + QString::number(*cell) + kGap + QStringLiteral("count ") +
                   DataNumber(count) + kGap + QStringLiteral("counted probability ") +
                   (total > 0 ? DataNumber(count / total) : QStringLiteral("-")) + kGap +
                   QStringLiteral("target probability ") + DataNumber(m.targetProb(*cell)),
               pointer);
}

QString UpProbabilityReadOut(const ModelState& m, bool curvesDrawn, const PointerPoint& p) {
  const QString pointer = QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap +
                          QStringLiteral("value ") + PointerNumber(p.y, p.yPerPixel);
  QString data;
  const DrawnRange range = UpProbabilityRange(m);
  // The curves and the hand-drawn nodes are looked up independently, so the first line may hold
  // either, both or neither.
  if (curvesDrawn && p.x >= range.from && p.x <= range.to) {
    data = QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap +
           QStringLiteral("probUp ") + DataNumber(ProbUpAtPrice(m, p.x)) + kGap +
           QStringLiteral("bounds ") + DataNumber(MinProbUpAtPrice(m, p.x)) +
           QStringLiteral(" .. ") + DataNumber(MaxProbUpAtPrice(m, p.x));
  }
  const QString drawn = DrawnNodesText(m, m.upNodeCount, p.x, QStringLiteral("drawn "));
  if (!drawn.isEmpty()) {
    // Without the curves' part the price has not been written yet, so it is put in front of the
    // drawn value here.
    data += data.isEmpty() ? QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap + drawn
                           : kGap + drawn;
  }
  return Lines(data.isEmpty() ? Nothing() : data, pointer);
}

QString AlphaFunctionReadOut(const ModelState& m, const PointerPoint& p) {
  const QString pointer = QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap +
                          QStringLiteral("value ") + PointerNumber(p.y, p.yPerPixel);
  const QString drawn = DrawnNodesText(m, m.alphaNodeCount, p.x, QStringLiteral("drawn alpha "));
  if (drawn.isEmpty()) return Lines(Nothing(), pointer);
  return Lines(QStringLiteral("price ") + PointerNumber(p.x, p.xPerPixel) + kGap + drawn, pointer);
}

QString CCoefficientReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p) {
  // The plot's vertical axis is uneven, so p.y is a height and has to be turned back into a
  // coefficient before it is shown.
  const double value = UnevenScaleInverse(p.y);
  // One pixel of height is worth 1/5 of it below the 0.1 line and 9/5 of it above.
  const double perPixel = std::fabs(UnevenScaleInverse(p.y + p.yPerPixel) - value);
  const QString pointer =
      PressColumnText(m, p.x) + kGap + QStringLiteral("c ") + PointerNumber(value, perPixel);
  // The pointer line may name a column that this lookup rejects; the first line then says that
  // nothing is drawn.
  const std::optional<int> column = DrawnColumn(m, p.x);
  if (!Drawn(plot) || !column) return Lines(Nothing(), pointer);
  return Lines(QStringLiteral("column ") + QString::number(*column) + kGap + QStringLiteral("c ") +
                   DataNumber(m.c(*column)),
               pointer);
}

// Unlike the c plot, p.y is already the coefficient's value here, so it is shown without an
// inverse scale.
QString DCoefficientReadOut(const ModelState& m, const Plot& plot, const PointerPoint& p) {
  const QString pointer =
      PressColumnText(m, p.x) + kGap + QStringLiteral("d ") + PointerNumber(p.y, p.yPerPixel);
  const std::optional<int> column = DrawnColumn(m, p.x);
  if (!Drawn(plot) || !column) return Lines(Nothing(), pointer);
  return Lines(QStringLiteral("column ") + QString::number(*column) + kGap + QStringLiteral("d ") +
                   DataNumber(m.d(*column)),
               pointer);
}

}  // namespace pricemaps::plots
