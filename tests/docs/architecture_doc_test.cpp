// docs/architecture.md is the map of the code for the next engineer. A map that names a folder or
// a file that is gone sends them looking for nothing, so every path it names in backticks must be
// there, and the folders it describes as layers must be the tree's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PRICEMAPS_SOURCE_DIR;

std::string ReadArchitecture() {
  std::ifstream in(kSource / "docs" / "architecture.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The texts in backticks that read as a path of the repository: a known top folder followed by a
// slash, or a file name with an extension at the top (CMakeLists.txt, README.md). Globs such as
// `tests/*/` and patterns with a placeholder (`NAME`) are not paths.
std::vector<std::string> NamedPaths(const std::string& text) {
  std::vector<std::string> paths;
  const std::regex quoted("`([^`\\n]+)`");
  const std::set<std::string> tops = {"analysis", "app",     "batch",   "bench",   "cmake",
                                      "desktop",  "docs",    "man",     "maps",    "model",
                                      "packaging", "plots",  "python",  "runfile", "scripts",
                                      "tests",    "windows", ".ci"};
  for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator();
       ++it) {
    std::string p = (*it)[1];
    if (p.find_first_of("*<>{} ") != std::string::npos) continue;
    if (p.find("NAME") != std::string::npos || p.find("KIND") != std::string::npos) continue;
    const auto slash = p.find('/');
    const std::string first = slash == std::string::npos ? p : p.substr(0, slash);
    const bool topFile = slash == std::string::npos && fs::path(p).has_extension() &&
                         (p == "CMakeLists.txt" || p == "README.md" || p == "BENCHMARKS.md");
    if (tops.count(first) == 0 && !topFile) continue;
    if (slash == std::string::npos && !topFile) continue;  // a bare word such as `model`
    // A name with a member or an extension left open (`model/input_rules.*`) stands for its files.
    if (p.size() > 2 && p.compare(p.size() - 2, 2, ".*") == 0) p = p.substr(0, p.size() - 2) + ".h";
    paths.push_back(p);
  }
  return paths;
}

TEST(ArchitectureDoc, EveryPathItNamesExists) {
  const std::string text = ReadArchitecture();
  ASSERT_FALSE(text.empty()) << "docs/architecture.md is missing or empty";
  const auto paths = NamedPaths(text);
  ASSERT_GT(paths.size(), 20u) << "the map names almost no file: is it still the map of the code?";
  for (const auto& p : paths) {
    EXPECT_TRUE(fs::exists(kSource / p)) << "docs/architecture.md names `" << p << "`, which is gone";
  }
}

TEST(ArchitectureDoc, EveryTopFolderOfCodeIsDescribed) {
  const std::string text = ReadArchitecture();
  for (const char* folder : {"model/", "maps/", "runfile/", "analysis/", "plots/", "windows/",
                             "app/", "batch/", "python/", "tests/", "bench/", "scripts/"}) {
    EXPECT_NE(text.find(std::string("`") + folder + "`"), std::string::npos)
        << "docs/architecture.md does not describe " << folder;
  }
}

}  // namespace
