/*
 * Creates a uniquely named directory on construction and deletes its whole tree on destruction,
 * while two free functions read and write complete files byte for byte.
 */
#pragma once
// A fresh directory for one test's files, removed with everything in it when the test ends.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace pricemaps::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six trailing X characters in place, so the name needs a writable
    // buffer and must end in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "pricemaps-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  // The names of all entries of the directory.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

// Binary mode keeps CR LF intact; a file that cannot be opened reads as "".
inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace pricemaps::testing
