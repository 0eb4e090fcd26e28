#pragma once
// A model built from the start values, with its run data file in a fresh directory; and the
// helpers that compare and spoil the inputs a run file holds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/temp_dir.h"
#include "support/built_model.h"

namespace pricemaps::testing {

// Whether every model input the file can restore is the same in both states.
inline bool SameInputs(const ModelState& a, const ModelState& b) {
  return a.KK == b.KK && a.mu == b.mu && a.sigma == b.sigma && a.s == b.s && a.c == b.c && a.d == b.d &&
         a.alpha == b.alpha && a.alphaN == b.alphaN;
}

// Every model input the file can restore must be the same in both states.
inline void ExpectSameInputs(const ModelState& a, const ModelState& b, const std::string& what) {
  EXPECT_EQ(a.KK, b.KK) << what;
  EXPECT_EQ(a.mu, b.mu) << what;
  EXPECT_EQ(a.sigma, b.sigma) << what;
  EXPECT_EQ(a.s, b.s) << what;
  for (int i = 0; i <= kMaxS; ++i) {
    EXPECT_EQ(a.c(i), b.c(i)) << what << ": c(" << i << ")";
    EXPECT_EQ(a.d(i), b.d(i)) << what << ": d(" << i << ")";
  }
  EXPECT_EQ(a.alpha, b.alpha) << what;
  for (int i = 1; i <= NN; ++i) EXPECT_EQ(a.alphaN(i), b.alphaN(i)) << what << ": alphaN(" << i << ")";
}

// Inputs that no window would type, chosen so that a reader that loses a digit shows it.
inline void SetAwkwardInputs(ModelState& m) {
  m.KK = 17.3;
  m.mu = 0.1 + 0.2;
  m.sigma = -1.0 / 3;
  m.s = 20;
  for (int i = 1; i <= 20; ++i) {
    m.c(i) = 1.0 / (41 * i);
    m.d(i) = i / 23.0;
  }
  m.alpha = 0.123456789012345678;
  for (int i = 1; i <= NN; ++i) m.alphaN(i) = std::sqrt(i) / 15;
  m.alphaN(3) = std::numeric_limits<double>::denorm_min();
  m.alphaN(4) = 1e-300;
  m.alphaN(5) = 1 - 0x1p-53;  // the largest double below 1
}

// The lines of a default file with line `number` (from 1) replaced; the lines are joined again
// with CR LF.
inline std::string WithLine(const std::vector<std::string>& lines, std::size_t number, const std::string& text) {
  std::string content;
  for (std::size_t k = 0; k < lines.size(); ++k) content += (k + 1 == number ? text : lines[k]) + "\r\n";
  return content;
}

class RunFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::BuildStartModel(m);
    m.initialValue = m.KK / 2;
    m.fileName = dir.File("mydata.txt");
  }

  // The lines of a file, each of which must have ended in CR LF.
  static std::vector<std::string> LinesOf(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
      const std::size_t end = content.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "the file does not end in CR LF";
        break;
      }
      std::string line = content.substr(start, end - start);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line break in " << line;
      lines.push_back(std::move(line));
      start = end + 2;
    }
    return lines;
  }
  std::vector<std::string> FileLines() const { return LinesOf(ReadWholeFile(m.fileName)); }

  // True when two random sources give the same next draws.
  static bool SameSequence(RandomSource a, RandomSource b) {
    for (int i = 0; i < 8; ++i) {
      if (a.Next() != b.Next()) return false;
    }
    return true;
  }

  TempDir dir;
  ModelState m;
};

}  // namespace pricemaps::testing
