#pragma once
// A model built from the start values, with its run data file in a fresh directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_state.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/temp_dir.h"

namespace pricemaps::testing {

class RunFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStartValues(m);
    ASSERT_TRUE(BuildTargetDistribution(m));
    RebuildModel(m);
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
