// Writes the fuzz targets' first inputs with the program's own writer: real run data files (the
// start model, a wide band, a drawn alpha function, with LF line ends, cut short) and the number
// items and texts they hold. Usage: make_seeds <folder>; the corpora go to <folder>/runs,
// <folder>/file-numbers and <folder>/box-texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "maps/rebuild_model.h"
#include "model/model_state.h"
#include "model/target_distribution.h"
#include "runfile/run_file.h"

namespace fs = std::filesystem;
using namespace pricemaps;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A run file of the model after `change`, written by the program.
std::string RunFile(const fs::path& folder, void (*change)(ModelState&)) {
  ModelState m;
  SetStartValues(m);
  change(m);
  if (!BuildTargetDistribution(m)) return {};
  RebuildModel(m);
  m.initialValue = m.KK / 2;
  m.saveCount = 3;
  m.fileName = (folder / "scratch.txt").string();
  if (!WriteRunFile(m)) return {};
  std::string bytes = Read(m.fileName);
  fs::remove(m.fileName);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* corpus : {"runs", "file-numbers", "box-texts"}) fs::create_directories(root / corpus);

  const std::string start = RunFile(root, [](ModelState&) {});
  const std::string wide = RunFile(root, [](ModelState& m) {
    m.s = 50;
    for (int i = 1; i <= 50; ++i) {
      m.c(i) = 0.019;
      m.d(i) = 0.5;
    }
  });
  const std::string drawn = RunFile(root, [](ModelState& m) {
    m.alpha = 1e-300;
    for (int i = 1; i <= NN; ++i) m.alphaN(i) = i / 200.0;
  });
  if (start.empty() || wide.empty() || drawn.empty()) {
    std::fprintf(stderr, "make_seeds: a run file could not be written\n");
    return 1;
  }
  std::string lf = start;
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  const std::string runs[] = {start, wide, drawn, lf, start.substr(0, start.size() / 2)};
  int n = 0;
  for (const std::string& run : runs) Write(root / "runs" / ("run" + std::to_string(++n)), run);

  // Every distinct item of the files, as a number token and as a box's text.
  std::set<std::string> tokens;
  for (const std::string& run : runs) {
    std::istringstream items(run);
    for (std::string token; items >> token;) tokens.insert(token);
  }
  for (const char* text : {"", "-0", ".", "e5", "1e", "1e400", "1e-320", "  7", "2.5e-3x", "inf"}) tokens.insert(text);
  n = 0;
  for (const std::string& token : tokens) {
    const std::string name = "item" + std::to_string(++n);
    Write(root / "file-numbers" / name, token);
    Write(root / "box-texts" / name, token);
  }
  std::printf("make_seeds: %zu runs, %zu items\n", std::size(runs), tokens.size());
  return 0;
}
