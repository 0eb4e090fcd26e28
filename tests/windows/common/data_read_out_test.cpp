// The read-out of every figure tells the data drawn at the pointer's place along the horizontal
// axis, read here from the model: the same first line wherever the pointer stands up and down,
// and "nothing drawn here" where nothing is drawn at that x. The cell probability it tells is
// the `target` output's number, digit for digit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "maps/map_evaluation.h"
#include "model/input_rules.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"
#include "plots/read_outs.h"
#include "runfile/file_numbers.h"
#include "support/window_test.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/setup/form8_cd_design.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form9_alpha_function.h"

// Failure messages show a read-out as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace pricemaps::ui::testing {
namespace {

QString Number(double v) { return QString::fromStdString(ShortestNumberText(v)); }

// The read-out with the pointer at user point (x, y), and the user point the pointer is at.
struct Read {
  QString data;
  QString pointer;
  QPointF at;
};

Read ReadAt(PictureBox* picture, double x, double y) {
  // The move is sent to the picture itself, so that a move to the pixel of the move before
  // arrives as well.
  const QPoint pixel = picture->ToPixel(x, y).toPoint();
  QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(picture->mapToGlobal(pixel)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  const QString shown = picture->ShownReadOut();
  EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
  return {shown.section(QLatin1Char('\n'), 0, 0), shown.section(QLatin1Char('\n'), 1),
          picture->ToUser(QPointF(pixel))};
}

const QString kNothing = QString::fromLatin1(plots::kNothingDrawnHere);

// The first line at x is the same at every height, the pointer line follows the pointer.
QString DataAtEveryHeight(PictureBox* picture, double x, const std::vector<double>& heights) {
  const Read first = ReadAt(picture, x, heights.front());
  for (double y : heights) {
    const Read again = ReadAt(picture, x, y);
    EXPECT_EQ(again.data, first.data) << "at height " << y;
    EXPECT_TRUE(again.pointer.startsWith(QStringLiteral("pointer: "))) << again.pointer.toStdString();
  }
  return first.data;
}

class DataReadOut : public BuiltModelTest {};

TEST_F(DataReadOut, TheLognormalPlotTellsTheCellsProbabilityAsTheTargetOutputWritesIt) {
  const pricemaps::testing::BatchRun target = pricemaps::testing::RunBatchOn({"target"});
  ASSERT_EQ(target.status, 0) << target.err;
  const std::vector<std::string> lines = pricemaps::testing::Lines(target.out);
  ASSERT_EQ(lines.size(), 201u);

  Form2& form = windows.Show<Form2>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (int cell : {1, 57, 98, 150, 200}) {
    const std::vector<std::string> fields = pricemaps::testing::Fields(lines[cell]);
    ASSERT_EQ(fields[0], std::to_string(cell));
    const double price = (cell - 1) * state.priceStep;
    const QString expected = QStringLiteral("cell ") + QString::number(cell) +
                             QStringLiteral("   probability ") + QString::fromStdString(fields[1]) +
                             QStringLiteral("   density ") + Number(LognormalDensity(state, price)) +
                             QStringLiteral(" at price ") + Number(price);
    // Within a third of a cell either side, and up and down the plot.
    for (double dx : {-0.3, 0.0, 0.3}) {
      EXPECT_EQ(DataAtEveryHeight(form.Picture1, cell + dx, {0.01, 0.0016, -0.003, state.probMax}),
                expected)
          << cell << " " << dx;
    }
  }
  // A refused law clears the picture: nothing is drawn anywhere.
  TypeInto(form.Text2, QStringLiteral("0"));
  Click(form.Command1);
  EXPECT_EQ(ReadAt(form.Picture1, 98, 0.005).data, kNothing);
}

TEST_F(DataReadOut, TheMapGraphsTellBothMapsAtThePointersXWithinTheDrawnRange) {
  Form3& form = windows.Show<Form3>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(ReadAt(form.Picture1, 0.5, 0.5).data, kNothing);  // nothing drawn yet
  Click(form.Command1);
  for (double x : {0.0, 0.1234, 0.5, 0.77, 1.0}) {
    const Read read = ReadAt(form.Picture1, x, 0.2);
    const double px = read.at.x();
    const QString data = DataAtEveryHeight(form.Picture1, x, {0.2, 0.9, 0.5});
    EXPECT_TRUE(data.endsWith(QStringLiteral("   up ") + Number(UpMap(state, px)) +
                              QStringLiteral("   down ") + Number(DownMap(state, px))))
        << data.toStdString() << " at " << px;
  }
  // Only the up map, over 0.3 .. 0.6: left of the range nothing is drawn.
  TypeInto(form.Text3, QStringLiteral("0.3"));
  TypeInto(form.Text1, QStringLiteral("0.6"));
  Click(form.Option2);
  Click(form.Command1);
  EXPECT_EQ(ReadAt(form.Picture1, 0.295, 0.4).data, kNothing);
  const Read inside = ReadAt(form.Picture1, 0.45, 0.4);
  EXPECT_TRUE(inside.data.endsWith(QStringLiteral("   up ") + Number(UpMap(state, inside.at.x()))))
      << inside.data.toStdString();
  EXPECT_FALSE(inside.data.contains(QStringLiteral("down"))) << inside.data.toStdString();
}

TEST_F(DataReadOut, ThePricePathTellsThePriceOfTheLastPathAtTheStep) {
  Form4& form = windows.Show<Form4>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(ReadAt(form.Picture1, 500, 10).data, kNothing);
  // The same steps again on a copy of the model taken before "Draw".
  ModelState replay = state;
  Click(form.Command1);
  std::vector<double> prices{0};  // prices[k]: the price at step k, from step 1
  double x = StartPoint(replay, replay.initialValue);
  prices.push_back(replay.KK * x);
  const auto last = static_cast<int>(replay.iterations);
  for (int step = 2; step <= last; ++step) {
    x = RandomStep(replay, x);
    prices.push_back(replay.KK * x);
  }
  ASSERT_EQ(prices.back(), state.currentValue);
  // A pixel is worth about one step: the step told is the one nearest the pointer's place.
  for (int aim : {1, 2, 500, 777, last}) {
    const auto step = static_cast<std::size_t>(std::lround(ReadAt(form.Picture1, aim, 10).at.x()));
    ASSERT_NEAR(static_cast<double>(step), aim, 2);
    EXPECT_EQ(DataAtEveryHeight(form.Picture1, aim, {1, 10, 19}),
              QStringLiteral("step ") + QString::number(step) + QStringLiteral("   price ") +
                  Number(prices[step]))
        << aim;
  }
  // "Clear image" leaves nothing to tell.
  Click(form.Command5);
  EXPECT_EQ(ReadAt(form.Picture1, 500, 10).data, kNothing);
}

TEST_F(DataReadOut, TheEmpiricalDensityTellsTheCountedAndTheTargetProbabilityOfTheCell) {
  Click(windows.Show<Form4>().Command6);
  windows.Close<Form4>();
  LetClosedWindowsGo();
  Form5& form = windows.Show<Form5>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(ReadAt(form.Picture1, 100, 100).data, kNothing);
  Click(form.Command1);
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += state.empiricalDensity(i);
  ASSERT_GT(total, 0);
  for (int cell : {1, 60, 100, 200}) {
    const double count = state.empiricalDensity(cell);
    EXPECT_EQ(DataAtEveryHeight(form.Picture1, cell, {0, 500, state.empiricalMax}),
              QStringLiteral("cell ") + QString::number(cell) + QStringLiteral("   count ") +
                  Number(count) + QStringLiteral("   counted probability ") + Number(count / total) +
                  QStringLiteral("   target probability ") + Number(state.targetProb(cell)))
        << cell;
  }
  EXPECT_EQ(ReadAt(form.Picture1, -0.8, 100).data, kNothing);
}

TEST_F(DataReadOut, TheUpProbabilityTellsProbUpAndItsBoundsAtThePrice) {
  Form6& form = windows.Show<Form6>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(ReadAt(form.Picture1, 10, 0.5).data, kNothing);
  Click(form.Command1);
  for (double price : {0.5, 7.3, 10.0, 19.9}) {
    const Read read = ReadAt(form.Picture1, price, 0.5);
    const double p = read.at.x();
    const QString data = DataAtEveryHeight(form.Picture1, price, {0.5, 0.0, 1.0});
    EXPECT_TRUE(data.endsWith(QStringLiteral("   probUp ") + Number(ProbUpAtPrice(state, p)) +
                              QStringLiteral("   bounds ") + Number(MinProbUpAtPrice(state, p)) +
                              QStringLiteral(" .. ") + Number(MaxProbUpAtPrice(state, p))))
        << data.toStdString();
  }
  // Left of the curves' first piece nothing is drawn.
  EXPECT_EQ(ReadAt(form.Picture1, -0.005, 0.5).data, kNothing);
}

TEST_F(DataReadOut, TheAlphaFunctionTellsTheDrawnPiecesWhereTheyPass) {
  Form9& form = windows.Show<Form9>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Click(form.Command4);
  EXPECT_EQ(ReadAt(form.Picture1, 10, 0.5).data, kNothing);
  form.Picture1MouseDown(Qt::LeftButton, 5, 0.3f);
  form.Picture1MouseDown(Qt::LeftButton, 15, 0.7f);
  const double x5 = static_cast<double>(5.0f), y5 = static_cast<double>(0.3f);
  const double x15 = static_cast<double>(15.0f), y15 = static_cast<double>(0.7f);
  // The first piece is level from price 0 to the first node, the second straight to the next.
  const Read level = ReadAt(form.Picture1, 2, 0.9);
  EXPECT_TRUE(level.data.endsWith(QStringLiteral("   drawn alpha ") + Number(y5)))
      << level.data.toStdString();
  const Read rising = ReadAt(form.Picture1, 10, 0.1);
  const double expected = y5 + (y15 - y5) * (rising.at.x() - x5) / (x15 - x5);
  EXPECT_TRUE(rising.data.endsWith(QStringLiteral("   drawn alpha ") + Number(expected)))
      << rising.data.toStdString();
  EXPECT_EQ(DataAtEveryHeight(form.Picture1, 10, {0.1, 0.5, 0.95}), rising.data);
  // Right of the last node nothing is drawn yet.
  EXPECT_EQ(ReadAt(form.Picture1, 17, 0.5).data, kNothing);
}

TEST_F(DataReadOut, TheCoefficientPlotsTellTheCoefficientOfTheColumn) {
  Form8& form = windows.Show<Form8>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Picture1MouseDown(Qt::LeftButton, 2.5f, 0.25f);  // c(3) from the uneven scale
  form.Picture2MouseDown(Qt::LeftButton, 6.5f, 0.3f);   // d(7)
  for (int column : {1, 3, 7, state.s}) {
    EXPECT_EQ(DataAtEveryHeight(form.Picture1, column - 0.5, {0.1, 0.5, 0.9}),
              QStringLiteral("column ") + QString::number(column) + QStringLiteral("   c ") +
                  Number(state.c(column)))
        << column;
    EXPECT_EQ(DataAtEveryHeight(form.Picture2, column - 0.3, {0.1, 0.5, 0.9}),
              QStringLiteral("column ") + QString::number(column) + QStringLiteral("   d ") +
                  Number(state.d(column)))
        << column;
  }
  EXPECT_NE(state.c(3), 0.04);
  // The margin columns hold no drawn coefficient; the pointer line still tells the press there.
  const Read margin = ReadAt(form.Picture1, state.s + 0.01, 0.5);
  EXPECT_EQ(margin.data, kNothing);
  EXPECT_TRUE(margin.pointer.startsWith(QStringLiteral("pointer: column ") +
                                        QString::number(state.s + 1)))
      << margin.pointer.toStdString();
}

}  // namespace
}  // namespace pricemaps::ui::testing
