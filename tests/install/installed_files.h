#pragma once
// What an install of pricemaps puts under its prefix, relative to the prefix.

#include <set>
#include <string>

namespace pricemaps::testing {

inline const std::set<std::string>& InstalledFiles() {
  static const std::set<std::string> files = {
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
  return files;
}

}  // namespace pricemaps::testing
