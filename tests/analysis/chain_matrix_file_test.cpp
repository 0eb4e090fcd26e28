// A chain read from the CSV of the chain and estimate commands, and each way such a file can fail
// to be a chain, refused with its line.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <charconv>
#include <sstream>
#include <string>

#include "analysis/chain_matrix_file.h"

namespace pricemaps::analysis {
namespace {

// A 200-state chain with uneven entries whose shortest forms are long: up with 1/3, down with
// 1/7, the rest on the diagonal; rows 5 and 190 all zero.
Eigen::MatrixXd UnevenFileChain() {
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(200, 200);
  for (int i = 0; i < 200; ++i) {
    if (i == 4 || i == 189) continue;
    if (i + 1 < 200) P(i, i + 1) = 1.0 / 3;
    if (i > 0) P(i, i - 1) = 1.0 / 7;
    // The diagonal is still 0 when the row is summed, so it takes what the two moves leave: 2/3 in
    // the first row, 11/21 in a middle row, 6/7 in the last.
    P(i, i) = 1 - P.row(i).sum();
  }
  return P;
}

// Without a precision, to_chars writes the fewest digits that parse back to the same double, which
// the exact comparisons below rely on. It adds no terminating zero, so the string is cut at the
// returned pointer.
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The bare form has 200 lines ending in LF. The form with cells adds a header line and a leading
// cell number and ends its lines in CRLF, which shifts both line and field numbers by one against
// the bare form.
std::string AsCsv(const Eigen::MatrixXd& P, bool withCells) {
  std::string text;
  if (withCells) {
    text = "cell";
    for (int j = 1; j <= 200; ++j) text.append(",").append(std::to_string(j));
    text += "\r\n";
  }
  for (int i = 0; i < 200; ++i) {
    if (withCells) text.append(std::to_string(i + 1)).append(",");
    for (int j = 0; j < 200; ++j) text.append(j > 0 ? "," : "").append(Shortest(P(i, j)));
    text += withCells ? "\r\n" : "\n";
  }
  return text;
}

ChainMatrixRead ReadText(const std::string& text) {
  std::istringstream in(text);
  return ReadChainMatrix(in);
}

TEST(ChainMatrixFile, BothFormsReadBackBitForBit) {
  const Eigen::MatrixXd P = UnevenFileChain();
  for (bool withCells : {false, true}) {
    // A byte order mark before the header and blank lines after the last row must not count as
    // content.
    std::string text = withCells ? "\xEF\xBB\xBF" : "";
    text.append(AsCsv(P, withCells)).append("\n\n");
    const ChainMatrixRead read = ReadText(text);
    ASSERT_TRUE(read.chain) << read.error;
    EXPECT_TRUE((*read.chain).cwiseEqual(P).all());
    // The all-zero rows are accepted and reported by index from 0, unlike the line numbers in the
    // messages.
    EXPECT_EQ(read.rowsNeverLeft, (std::vector<int>{4, 189}));
  }
}

// Replaces field `field` (from 0) of line `line` (from 1) of the text.
std::string WithField(std::string text, int line, int field, const std::string& value) {
  // The line and field must exist: a failed find gives npos, and adding 1 wraps it to 0, so the
  // wrong place would be replaced.
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
  for (int f = 0; f < field; ++f) at = text.find(',', at) + 1;
  // Stopping at CR as well keeps a CRLF ending whole when the last field is replaced.
  const std::size_t end = text.find_first_of(",\r\n", at);
  return text.replace(at, end - at, value);
}

TEST(ChainMatrixFile, EveryFaultIsRefusedNamingItsLine) {
  const std::string plain = AsCsv(UnevenFileChain(), false);
  const std::string cells = AsCsv(UnevenFileChain(), true);
  // The search starts before the final newline, so it finds the one that ends row 199; what
  // follows is row 200 with its own newline.
  const std::string lastRow = plain.substr(plain.rfind('\n', plain.size() - 2) + 1);
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "no row of a chain: a chain has 200 rows of 200 entries"},
      {plain.substr(0, plain.find('\n') + 1), "the chain ends after 1 rows (line 1); a chain has 200"},
      {plain + lastRow, "line 201: a row beyond the 200 of the chain"},
      {WithField(plain, 3, 7, "abc"), "line 3: the entry 'abc' in column 8 is not a finite decimal number"},
      {WithField(plain, 3, 7, "inf"), "line 3: the entry 'inf' in column 8 is not a finite decimal number"},
      {WithField(plain, 3, 7, "0.5x"), "line 3: the entry '0.5x' in column 8 is not a finite decimal number"},
      {WithField(plain, 9, 199, "0,0"), "line 9: 201 fields; a row of the chain has 200"},
      {WithField(plain, 2, 5, "-0.25"), "line 2: the entry -0.25 in column 6 is negative"},
      {WithField(plain, 2, 2, "0.5"),
       "line 2: the row sums to 1.1666666666666667, not 1 within 1e-09 (a row of zeros stands for a row never left)"},
      {WithField(cells, 4, 0, "4"), "line 4: the cell column reads '4' where the row of cell 3 belongs"},
      {WithField(cells, 1, 3, "x"),
       "line 1: 'cell' is not a number, and the line is not the header cell,1,2,...,200 of an estimate"},
      {WithField(cells, 5, 200, ""), "line 5: the entry '' in column 200 is not a finite decimal number"},
      {std::string(70000, '0'), "line 1: the line is longer than 65536 characters"},
  };
  for (const Case& c : cases) {
    const ChainMatrixRead read = ReadText(c.text);
    EXPECT_FALSE(read.chain) << c.error;
    EXPECT_EQ(read.error, c.error);
  }
  // A row a hair from 1, within the tolerance, is taken as it is.
  const ChainMatrixRead near = ReadText(WithField(plain, 2, 2, Shortest(1.0 / 3 + 5e-10)));
  ASSERT_TRUE(near.chain) << near.error;
  // Exact equality shows that the row was not rescaled to sum to 1.
  EXPECT_EQ((*near.chain)(1, 2), 1.0 / 3 + 5e-10);
}

TEST(ChainMatrixFile, MatricesFromElsewhereAreCheckedByTheSameRule) {
  EXPECT_FALSE(ChainMatrixFault(UnevenFileChain()));
  // The identity has valid rows, so only its size can be at fault.
  EXPECT_EQ(ChainMatrixFault(Eigen::MatrixXd::Identity(3, 3)), "the chain must be a 200 x 200 matrix, not 3 x 3");
  Eigen::MatrixXd P = UnevenFileChain();
  P(6, 7) = std::nan("");
  // With no file behind the matrix, the message counts rows, from 1: index 6 is row 7.
  EXPECT_EQ(ChainMatrixFault(P), "row 7: the entry in column 8 is not a finite number");
}

}  // namespace
}  // namespace pricemaps::analysis
