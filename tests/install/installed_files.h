#pragma once
// What an install of pricemaps puts under its prefix, relative to the prefix.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace pricemaps::testing {

inline std::set<std::string> ListedFiles() {
  std::set<std::string> files = {
      "bin/pricemaps",
      "bin/pricemaps-batch",
      "share/applications/org.pricemaps.pricemaps.desktop",
      "share/doc/pricemaps/changelog.gz",
      "share/doc/pricemaps/copyright",
      "share/icons/hicolor/scalable/apps/org.pricemaps.pricemaps.svg",
      "share/man/man1/pricemaps-batch.1.gz",
      "share/man/man1/pricemaps.1.gz",
      "share/metainfo/org.pricemaps.pricemaps.metainfo.xml",
  };
#ifdef PRICEMAPS_PYTHON_PACKAGE_FILES
  // The Python package, when this build has one: its files, separated by commas.
  std::string_view python = PRICEMAPS_PYTHON_PACKAGE_FILES;
  for (std::size_t start = 0; start <= python.size();) {
    const std::size_t comma = std::min(python.find(',', start), python.size());
    files.insert(std::string(python.substr(start, comma - start)));
    start = comma + 1;
  }
#endif
  return files;
}

inline const std::set<std::string>& InstalledFiles() {
  static const std::set<std::string> files = ListedFiles();
  return files;
}

}  // namespace pricemaps::testing
