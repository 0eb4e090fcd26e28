#pragma once
// A fresh directory for one test's files, removed with everything in it when the test ends; and
// reading and writing whole files.

#include <filesystem>
#include <set>
#include <string>

namespace pricemaps::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  // The names of all entries of the directory.
  std::set<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& name);
void WriteWholeFile(const std::string& name, const std::string& content);

}  // namespace pricemaps::testing
