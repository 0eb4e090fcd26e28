#pragma once
// A worked example of the README, run as a reader would run it: the first indented block after
// its heading is the commands, given to the shell in a fresh folder with the built tool first on
// the PATH; the second is what they print. The batch tests include this header, which reads the
// README and the tool through the test program's PRICEMAPS_SOURCE_DIR and PRICEMAPS_BATCH_EXE.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "support/temp_dir.h"

namespace pricemaps::testing {

// Checks that the example under `heading` holds `command` among its commands and prints what the
// README says it prints.
inline void ExpectReadmeExamplePrintsWhatItShows(const std::string& heading, const std::string& command) {
  const std::string readme = ReadWholeFile(PRICEMAPS_SOURCE_DIR "/README.md");
  const std::size_t at = readme.find(heading);
  ASSERT_NE(at, std::string::npos) << "the README has no \"" << heading << "\"";
  std::vector<std::string> blocks(1);
  bool inBlock = false;
  for (const std::string& line : Lines(readme.substr(at))) {
    if (line.rfind("    ", 0) == 0) {
      blocks.back() += line.substr(4) + "\n";
      inBlock = true;
    } else if (inBlock) {
      if (blocks.size() == 2) break;
      blocks.emplace_back();
      inBlock = false;
    }
  }
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_NE(blocks[0].find(command), std::string::npos);
  TempDir dir;
  WriteWholeFile(dir.File("example.sh"), blocks[0]);
  const std::string exe = PRICEMAPS_BATCH_EXE;
  const std::string shell = "cd '" + dir.path().string() + "' && PATH='" + exe.substr(0, exe.rfind('/')) +
                            "':\"$PATH\" bash example.sh >printed.txt 2>&1";
  ASSERT_EQ(std::system(shell.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(dir.File("printed.txt")), blocks[1]);
}

}  // namespace pricemaps::testing
