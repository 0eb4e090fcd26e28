/*
 * Reads a chain from CSV text and checks it strictly, row by row, stopping at the first fault.
 * Each line is trimmed, split at commas and parsed into one matrix row, which RowFault then
 * judges; ChainMatrixFault applies the same row rules to a matrix already in memory. The first
 * line with content decides whether rows carry a leading cell number, and that choice holds to the
 * end. A refusal returns an error and no chain, so a partly filled matrix never reaches the
 * caller.
 */
#include "analysis/chain_matrix_file.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <string_view>

#include "model/model_state.h"

namespace pricemaps::analysis {
namespace {

// Gives the shortest text that reads back to the same double, which fits well within 32
// characters. Negative zero equals 0 and is printed as plain 0.
std::string EntryText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value).ptr;
  return std::string(text, end);
}

std::string_view TrimmedField(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r')) {
    field.remove_suffix(1);
  }
  return field;
}

// Keeps empty fields: "1,2," gives three, the last one empty, so a trailing comma shows up as a
// wrong field count. The views point into the caller's line and are valid only while it is
// unchanged.
std::vector<std::string_view> LineFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(TrimmedField(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// from_chars ignores the locale and takes no leading plus sign. The end check refuses "0.5x", the
// error code refuses "1e999", and the isfinite test refuses "inf" and "nan", which do parse.
std::optional<double> FiniteEntry(std::string_view field) {
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Why one row is no law (entries in column order from 1), or none; an all-zero row is allowed.
std::optional<std::string> RowFault(const Eigen::Ref<const Eigen::RowVectorXd>& row) {
  double sum = 0;
  // Tracked apart from the sum, so that a row of tiny entries is not mistaken for a row never
  // left.
  bool zero = true;
  for (Eigen::Index j = 0; j < row.size(); ++j) {
    const double entry = row(j);
    if (!std::isfinite(entry)) return "the entry in column " + std::to_string(j + 1) + " is not a finite number";
    if (entry < 0) {
      return "the entry " + EntryText(entry) + " in column " + std::to_string(j + 1) + " is negative";
    }
    if (entry != 0) zero = false;
    sum += entry;
  }
  // A sum of 1.0000000005 passes and 0.999 does not.
  if (!zero && !(std::abs(sum - 1) <= kChainRowSumTolerance)) {
    return "the row sums to " + EntryText(sum) + ", not 1 within " + EntryText(kChainRowSumTolerance) +
           " (a row of zeros stands for a row never left)";
  }
  return std::nullopt;
}

ChainMatrixRead RefusedAtLine(std::uint64_t line, const std::string& why) {
  ChainMatrixRead read;
  read.error = "line " + std::to_string(line) + ": " + why;
  return read;
}

}  // namespace

ChainMatrixRead ReadChainMatrix(std::istream& in) {
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(NN, NN);
  std::string line;
  std::uint64_t number = 0;
  int rows = 0;
  bool first = true;
  bool withCells = false;
  std::uint64_t lastLine = 0;
  // One pass per line of the file. The line is gathered character by character because
  // std::getline would have no bound on its length.
  while (true) {
    line.clear();
    // Reads at most one character past the longest line, so that a file of no line ends cannot
    // fill the memory.
    char c = 0;
    // Tells the end of the file from an empty line, which still yields its line end. A last line
    // without a line end is handled like the others.
    bool any = false;
    while (in.get(c)) {
      any = true;
      if (c == '\n') break;
      if (line.size() > kLongestChainLine) break;
      line.push_back(c);
    }
    if (!any) break;
    // Blank lines are counted too, so the number in an error matches the line in the file.
    ++number;
    if (line.size() > kLongestChainLine) {
      return RefusedAtLine(number, "the line is longer than " + std::to_string(kLongestChainLine) + " characters");
    }
    std::string_view text(line);
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (TrimmedField(text).empty()) continue;
    std::vector<std::string_view> fields = LineFields(text);
    if (first) {
      first = false;
      // A first field that is a number means the form without a header, and this same line goes on
      // to be read as the first row.
      if (!FiniteEntry(fields.front())) {
        // estimate's header: cell,1,2,...,200
        bool header = fields.size() == NN + 1 && fields.front() == "cell";
        for (int j = 1; header && j <= NN; ++j) header = fields[static_cast<std::size_t>(j)] == std::to_string(j);
        if (!header) {
          return RefusedAtLine(number, "'" + std::string(fields.front()) +
                                     "' is not a number, and the line is not the header cell,1,2,...,200 of an estimate");
        }
        withCells = true;
        continue;
      }
    }
    // Checked ahead of the field count, so that anything after the last row is reported as
    // surplus.
    if (rows == NN) return RefusedAtLine(number, "a row beyond the 200 of the chain");
    const std::size_t expected = NN + (withCells ? 1 : 0);
    if (fields.size() != expected) {
      return RefusedAtLine(number, std::to_string(fields.size()) + " fields; a row of the chain has " +
                                 std::to_string(expected) + (withCells ? " (its cell, then 200 entries)" : ""));
    }
    std::size_t at = 0;
    if (withCells) {
      const std::optional<double> cell = FiniteEntry(fields[0]);
      // After two accepted rows the next must be cell 3, which catches a row that is missing,
      // repeated or out of order. The comparison is numeric, so "3.0" is accepted.
      if (!cell || *cell != rows + 1) {
        return RefusedAtLine(number, "the cell column reads '" + std::string(fields[0]) + "' where the row of cell " +
                                   std::to_string(rows + 1) + " belongs");
      }
      at = 1;
    }
    // `at` runs one ahead of j when there is a cell column; the error names the chain's column, j
    // + 1, not the field's position.
    for (int j = 0; j < NN; ++j, ++at) {
      const std::optional<double> entry = FiniteEntry(fields[at]);
      if (!entry) {
        return RefusedAtLine(number, "the entry '" + std::string(fields[at]) + "' in column " + std::to_string(j + 1) +
                                   " is not a finite decimal number");
      }
      P(rows, j) = *entry;
    }
    // The row is already stored when it is judged, which is harmless since a refusal discards P.
    if (std::optional<std::string> fault = RowFault(P.row(rows))) return RefusedAtLine(number, *fault);
    ++rows;
    lastLine = number;
  }
  // Tested before the row count; otherwise a failed read would be reported as a chain that ends
  // too soon.
  if (in.bad()) {
    ChainMatrixRead read;
    read.error = "the file cannot be read";
    return read;
  }
  if (rows < NN) {
    ChainMatrixRead read;
    read.error = rows == 0 ? std::string("no row of a chain: a chain has 200 rows of 200 entries")
                           : "the chain ends after " + std::to_string(rows) + " rows (line " +
                                 std::to_string(lastLine) + "); a chain has 200";
    return read;
  }
  ChainMatrixRead read;
  // Must come before the next statement, which moves P away.
  read.rowsNeverLeft = RowsNeverLeft(P);
  read.chain = std::move(P);
  return read;
}

std::optional<std::string> ChainMatrixFault(const Eigen::MatrixXd& P) {
  // The size comes first because RowFault judges a row of any length. Rows are numbered from 1 in
  // the message, unlike the 0-based list of RowsNeverLeft.
  if (P.rows() != NN || P.cols() != NN) {
    return "the chain must be a " + std::to_string(NN) + " x " + std::to_string(NN) + " matrix, not " +
           std::to_string(P.rows()) + " x " + std::to_string(P.cols());
  }
  for (Eigen::Index i = 0; i < P.rows(); ++i) {
    if (std::optional<std::string> fault = RowFault(P.row(i))) return "row " + std::to_string(i + 1) + ": " + *fault;
  }
  return std::nullopt;
}

std::vector<int> RowsNeverLeft(const Eigen::MatrixXd& P) {
  std::vector<int> rows;
  for (Eigen::Index i = 0; i < P.rows(); ++i) {
    // The test is exact, like the one in RowFault: a single tiny nonzero entry keeps a row off
    // this list.
    if ((P.row(i).array() == 0).all()) rows.push_back(static_cast<int>(i));
  }
  return rows;
}

}  // namespace pricemaps::analysis
