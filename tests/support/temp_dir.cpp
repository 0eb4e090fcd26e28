/*
 * Gives a test its own directory under the system's temporary one and removes it at the end, and
 * moves whole files as unchanged bytes.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pricemaps::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pricemaps-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so `pattern` is the real path only after
  // this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> TempDir::Entries() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace pricemaps::testing
