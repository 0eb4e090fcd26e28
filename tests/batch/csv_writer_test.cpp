/*
 * Checks the CSV tables of the batch tool against plain reference writers kept here, which put one
 * number at a time into a stream. Both sides start from copies of one built model, and their texts
 * must agree byte for byte; the writers that draw random steps change their model, so each side
 * needs a copy of its own. Further tests drive the path writer into a failing output and a stop
 * request, and the buffered number writer through extreme values and oversized rows. The last runs
 * whole commands and searches their output for a negative zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_output.h"
#include "batch/csv_writer.h"
#include "batch/split_chains_csv.h"
#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "maps/visit_count.h"
#include "model/model_state.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"
#include "support/batch_run.h"

namespace pricemaps {
namespace {

// The tables as the tool wrote them with stream formatting, one number at a time: the new
// writer must give the same bytes.
namespace earlier {

std::string Text(double value) { return ShortestNumberText(value); }

// The matrix tables have no header and no row label: each line is one row of NN entries, and the
// indices run from 1.
void Matrix(const Grid<double, NN, NN>& matrix, std::ostream& out) {
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) out << (j > 1 ? "," : "") << Text(matrix(k, j));
    out << '\n';
  }
}

void Target(const ModelState& m, std::ostream& out) {
  out << "cell,targetProb,density\n";
  for (int i = 1; i <= NN; ++i) {
    // The density is taken at priceStep times i, the upper edge of cell i, not at its middle.
    out << i << ',' << Text(m.targetProb(i)) << ',' << Text(LognormalDensity(m, m.priceStep * i)) << '\n';
  }
}

void Split(const ModelState& m, std::ostream& out) {
  out << "state,upMass,downMass,probUp,probDown\n";
  for (int i = 1; i <= NN; ++i) {
    out << i << ',' << Text(m.upMass(i)) << ',' << Text(m.downMass(i)) << ',' << Text(m.probUp(i))
        << ',' << Text(m.probDown(i)) << '\n';
  }
}

void Maps(const ModelState& m, const std::vector<double>& points, std::ostream& out) {
  out << "x,up,down\n";
  for (double x : points) out << Text(x) << ',' << Text(UpMap(m, x)) << ',' << Text(DownMap(m, x)) << '\n';
}

// Writes the start as step 0 and then one row a step, so the text has steps + 2 lines with the
// header. The state x is kept in units of KK and multiplied by it only for printing, so the
// rounding of the printed price never feeds back into the path.
void Path(ModelState& m, double initial, std::uint64_t steps, std::ostream& out) {
  out << "step,price\n";
  double x = StartPoint(m, initial);
  out << "0," << Text(m.KK * x) << '\n';
  for (std::uint64_t step = 1; step <= steps; ++step) {
    x = RandomStep(m, x);
    out << step << ',' << Text(m.KK * x) << '\n';
  }
}

void Density(ModelState& m, double initial, std::uint64_t steps, std::ostream& out) {
  Table<double, 1, NN> count;
  CountVisits(m, initial, steps, count);
  out << "cell,count\n";
  // The cast prints the counts as whole digits; as floating-point numbers, large ones could come
  // out with an exponent, as 100000 does in 1e+05.
  for (int i = 1; i <= NN; ++i) out << i << ',' << static_cast<std::uint64_t>(count(i)) << '\n';
}

}  // namespace earlier

// The start model, or one of band half-width s with its coefficients spread evenly.
std::unique_ptr<ModelState> Model(int s) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  // If s is already the start value, the start coefficients stay. Otherwise they are set to sum to
  // 0.95: 0.95 for s = 1, and 0.019 each for s = 50.
  if (s != m->s) {
    m->s = s;
    for (int i = 1; i <= s; ++i) m->c(i) = 0.95 / s;
  }
  // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
  // returns the model.
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return m;
}

// Runs a writer on a fresh string stream and returns its text, so that two writers can be compared
// in one expression.
template <class Write>
std::string Written(Write write) {
  std::ostringstream out;
  write(out);
  return out.str();
}

TEST(CsvWriter, EveryTableIsByteForByteWhatStreamFormattingWrote) {
  constexpr std::uint64_t kSteps = 5000;
  std::vector<double> points;
  // Steps of 1/4096 are exact in binary, and the 4097 points include both ends, 0 and 1.
  for (int k = 0; k <= 4096; ++k) points.push_back(k / 4096.0);
  for (int s : {13, 1, 50}) {
    SCOPED_TRACE("s = " + std::to_string(s));
    const auto model = Model(s);
    // Each writer gets its own copy, so both draw the same random sequence.
    auto mine = std::make_unique<ModelState>(*model);
    auto theirs = std::make_unique<ModelState>(*model);
    // The two copies live on through all three starts, so their random sequences must stay in
    // step: a writer that drew one number too many would also spoil the tables after it.
    for (double initial : {model->KK / 2, 0.0, 3.7}) {
      const std::string path = Written([&](std::ostream& out) {
        EXPECT_TRUE(batch::WritePathCsv(*mine, initial, kSteps, out, {}));
      });
      EXPECT_EQ(path, Written([&](std::ostream& out) { earlier::Path(*theirs, initial, kSteps, out); }));
      // 5000 steps give 5002 lines: the header, the start row and one row a step.
      EXPECT_EQ(std::count(path.begin(), path.end(), '\n'), static_cast<long>(kSteps) + 2);
      const std::string density = Written([&](std::ostream& out) {
        EXPECT_TRUE(batch::WriteDensityCsv(*mine, initial, kSteps, 1, 1, out, {}));
      });
      EXPECT_EQ(density,
                Written([&](std::ostream& out) { earlier::Density(*theirs, initial, kSteps, out); }));
    }
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteMapsCsv(*model, points, out); }),
              Written([&](std::ostream& out) { earlier::Maps(*model, points, out); }));
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteTargetCsv(*model, false, out); }),
              Written([&](std::ostream& out) { earlier::Target(*model, out); }));
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteSplitCsv(*model, out); }),
              Written([&](std::ostream& out) { earlier::Split(*model, out); }));
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteChainCsv(*model, out); }),
              Written([&](std::ostream& out) { earlier::Matrix(model->transMatrix, out); }));
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteUpChainCsv(*model, out); }),
              Written([&](std::ostream& out) { earlier::Matrix(model->upMatrix, out); }));
    EXPECT_EQ(Written([&](std::ostream& out) { batch::WriteDownChainCsv(*model, out); }),
              Written([&](std::ostream& out) { earlier::Matrix(model->downMatrix, out); }));
  }
}

// A path long enough for many blocks of the writing thread, and one of exactly a whole number
// of blocks, come out as the earlier writer wrote them, in order.
TEST(CsvWriter, LongPathsArriveWholeAndInOrder) {
  // The start row counts too: 4095 steps make 4096 rows, one full block, and 4096 * 3 - 1 steps
  // make 12288 rows, exactly three. 300000 steps end within a block.
  for (std::uint64_t steps : {300000u, 4095u, 4096u * 3 - 1}) {
    const auto model = Model(13);
    auto mine = std::make_unique<ModelState>(*model);
    auto theirs = std::make_unique<ModelState>(*model);
    std::ostringstream out;
    EXPECT_TRUE(batch::WritePathCsv(*mine, 10, steps, out, {}));
    std::ostringstream expected;
    earlier::Path(*theirs, 10, steps, expected);
    // Compared as a plain truth value, so a mismatch does not print texts of hundreds of thousands
    // of lines.
    EXPECT_TRUE(out.str() == expected.str()) << steps << " steps";
  }
}

// An output that stops taking bytes after a while.
class FailingAfter : public std::streambuf {
 public:
  explicit FailingAfter(std::size_t bytes) : left_(bytes) {}
  std::size_t taken = 0;

 protected:
  // Counts the bytes and drops them. A return value below n is how a stream buffer reports
  // failure, upon which the stream sets its badbit: with 100 bytes left, a write of 150 takes 100
  // and fails.
  std::streamsize xsputn(const char*, std::streamsize n) override {
    const auto take = std::min<std::streamsize>(n, static_cast<std::streamsize>(left_));
    left_ -= static_cast<std::size_t>(take);
    taken += static_cast<std::size_t>(take);
    return take;
  }
  // Without a buffer of its own, the class gets single characters here. The null pointer is
  // harmless because xsputn never reads the data, only the length.
  int overflow(int c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t left_;
};

TEST(CsvWriter, APathStopsSoonAfterItsOutputFailsAndWhenStopped) {
  const auto model = Model(13);
  {
    FailingAfter sink(100000);
    std::ostream out(&sink);
    auto m = std::make_unique<ModelState>(*model);
    EXPECT_FALSE(batch::WritePathCsv(*m, 10, 100000000, out, {}));
    // The output is filled to its last byte before the failure, and nothing is counted after it.
    EXPECT_EQ(sink.taken, 100000u);
  }
  {
    std::ostringstream out;
    auto m = std::make_unique<ModelState>(*model);
    int asked = 0;
    EXPECT_FALSE(batch::WritePathCsv(*m, 10, 100000000, out, [&] { return ++asked == 3; }));
    // Exactly three questions: once the answer is yes, the writer does not ask again.
    EXPECT_EQ(asked, 3);
    // Every row up to the stop is there, each one whole.
    const std::string text = out.str();
    // An ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The stop is asked for once every 65536 steps, so the third question comes after 196608 step
    // rows; the header and the start row make 196610 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 * 65536 + 2);
  }
}

TEST(CsvWriter, NumbersAreShortestRoundTripAndZeroHasNoSign) {
  // The shorter form wins: 1e+05 has five characters against six for 100000, while 123456 stays as
  // it is. The extremes are the smallest subnormal and the largest finite double.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},          {-0.0, "0"},           {20, "20"},
      {0.04, "0.04"},      {-0.5, "-0.5"},        {1e-07, "1e-07"},
      {100000, "1e+05"},   {123456, "123456"},    {1e22, "1e+22"},       {0.1 + 0.2, "0.30000000000000004"},
      {-1e-300, "-1e-300"}, {5e-324, "5e-324"},    {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch::CsvNumberText(c.value), c.text) << c.text;
    std::ostringstream out;
    {
      // The inner block ends the writer before the text is read, so anything it added on
      // destruction would show as well.
      batch::CsvWriter csv(out);
      csv.Number(c.value);
      EXPECT_TRUE(csv.Finish());
    }
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(CsvWriter, RowsLongerThanTheBufferArriveWholeAndInOrder) {
  std::ostringstream out;
  std::string expected;
  {
    batch::CsvWriter csv(out);
    const std::string wide(100000, 'w');
    for (int row = 0; row < 3; ++row) {
      csv.Text(wide);
      csv.Char(',');
      // The largest 64-bit unsigned number, 20 digits long.
      csv.Whole(18446744073709551615u);
      csv.Char(',');
      csv.Number(-2.5);
      csv.Char('\n');
      expected += wide + ",18446744073709551615,-2.5\n";
    }
    // Many short rows follow the wide ones, so the buffer must go on filling and emptying in order
    // after an oversized field.
    for (std::uint64_t k = 0; k < 20000; ++k) {
      csv.Whole(k);
      csv.Char('\n');
      expected += std::to_string(k) + '\n';
    }
    EXPECT_TRUE(csv.Finish());
  }
  EXPECT_EQ(out.str(), expected);
}

TEST(CsvWriter, AFailedOutputIsReported) {
  std::ostringstream out;
  // The stream is bad before the writer exists, so Finish must report a failure that no write of
  // its own caused.
  out.setstate(std::ios::badbit);
  batch::CsvWriter csv(out);
  csv.Text("x\n");
  EXPECT_FALSE(csv.Finish());
}

// No table prints a negative zero, wherever one comes from: a point typed as -0, or a figure.
TEST(CsvWriter, NegativeZeroIsPrintedAsZeroInEveryTable) {
  const testing::BatchRun maps = testing::RunBatchOn({"maps", "-0", "0.5", "-0.0"});
  ASSERT_EQ(maps.status, 0) << maps.err;
  const std::vector<std::string> lines = testing::Lines(maps.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(testing::Fields(lines[1]).at(0), "0");
  // Whole rows are compared, so -0 and -0.0 must agree in both map values as well as in x.
  EXPECT_EQ(lines[1], lines[3]);
  // The maps take -0 as the point 0 itself.
  EXPECT_EQ(lines[1], testing::Lines(testing::RunBatchOn({"maps", "0"}).out).at(1));
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"maps", "-0", "0", "1"}, {"target"}, {"chain"}, {"upchain"},
                                             {"downchain"}, {"split"}, {"check"}, {"fit", "1000"},
                                             {"--set", "s=1", "split"}, {"passage", "10"},
                                             {"hitting", "6", "12"}, {"nstep", "5"}, {"mixing"}}) {
    const testing::BatchRun run = testing::RunBatchOn(args);
    EXPECT_EQ(run.status, 0) << args.back() << ": " << run.err;
    // The three searches cover a field inside a row, at its end and at its start; the character
    // put in front lets the very first field match too. A number such as -0.5 does not match, as a
    // separator must follow the zero directly.
    EXPECT_EQ(("," + run.out).find(",-0,"), std::string::npos) << args.back();
    EXPECT_EQ(("," + run.out).find(",-0\n"), std::string::npos) << args.back();
    EXPECT_EQ(("\n" + run.out).find("\n-0,"), std::string::npos) << args.back();
  }
}

}  // namespace
}  // namespace pricemaps
