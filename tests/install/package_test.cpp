// cpack -G DEB: the Debian package holds what the install holds, under /usr, depends on the
// libraries its programs link, and lintian finds no error in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <string>

#include "installed_files.h"
#include "shell_command.h"

namespace pricemaps {
namespace {

using testing::Quoted;
using testing::RunShell;
using testing::ShellResult;

namespace fs = std::filesystem;

// The package the test DebianPackageMade made for this run; each tool is given at most two
// minutes.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(deb_)) << deb_ << " is missing: DebianPackageMade makes it";
  }

  static std::string Field(const std::string& name) {
    const ShellResult field = RunShell("dpkg-deb -f " + Quoted(deb_) + " " + name);
    EXPECT_EQ(field.status, 0) << field.err;
    return field.out;
  }

  inline static const std::string deb_ = PRICEMAPS_PACKAGE_DIR "/pricemaps_" PRICEMAPS_VERSION "_amd64.deb";
  testing::TempDir dir_;
};

TEST_F(DebianPackage, ControlFieldsNameThePackageAndTheLibrariesItNeeds) {
  EXPECT_EQ(Field("Package"), "pricemaps\n");
  EXPECT_EQ(Field("Version"), PRICEMAPS_VERSION "\n");
  EXPECT_EQ(Field("Architecture"), "amd64\n");
  EXPECT_EQ(Field("Section"), "science\n");
  EXPECT_NE(Field("Maintainer"), "\n");
  // Worked out from the binaries, each with the least version the symbols need.
  const std::string depends = Field("Depends");
  for (const char* library : {"libc6 (>=", "libstdc++6 (>=", "libqt6core6 (>=", "libqt6gui6 (>=",
                              "libqt6widgets6 (>=", "libqt6svg6 (>="}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  }
  EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
  // The fonts the windows are laid out for come along, and the one the figures' text is in.
  EXPECT_NE(depends.find("fonts-liberation2"), std::string::npos) << depends;
  EXPECT_NE(depends.find("fonts-dejavu-core"), std::string::npos) << depends;
#ifdef PRICEMAPS_PYTHON_INSTALL_DIR
  // The Python module's interpreter, of the minor version it was built for, and NumPy.
  EXPECT_TRUE(std::regex_search(depends, std::regex(R"(python3 \(>= 3\.\d+~\), python3 \(<< 3\.\d+\))")))
      << depends;
  EXPECT_NE(depends.find("python3-numpy"), std::string::npos) << depends;
#endif
}

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsrOwnedByRoot) {
  const ShellResult list = RunShell("dpkg-deb -c " + Quoted(deb_));
  ASSERT_EQ(list.status, 0) << list.err;
  std::set<std::string> files;
  std::istringstream lines(list.out);
  const std::regex entry(R"(^(\S+) (\S+)\s+\d+ \S+ \S+ \./usr/(.*)$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, entry)) << line;
    EXPECT_EQ(match[2].str(), "root/root") << line;
    if (match[1].str()[0] == '-') files.insert(match[3].str());
    if (match[1].str()[0] == 'd') {
      EXPECT_EQ(match[1].str(), "drwxr-xr-x") << line;
    }
  }
  EXPECT_EQ(files, testing::InstalledFiles());
}

TEST_F(DebianPackage, ProgramsAreStrippedAndRunFromThePackage) {
  const std::string root = dir_.File("unpacked");
  ASSERT_EQ(RunShell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(root)).status, 0);
  const ShellResult version = RunShell(Quoted(root + "/usr/bin/pricemaps-batch") + " --version");
  EXPECT_EQ(version.out, "pricemaps-batch " PRICEMAPS_VERSION "\n");
  const ShellResult sections = RunShell("LC_ALL=C readelf -S " + Quoted(root + "/usr/bin/pricemaps"));
  ASSERT_EQ(sections.status, 0) << sections.err;
  EXPECT_EQ(sections.out.find(".debug_info"), std::string::npos);
#ifdef PRICEMAPS_PYTHON_INSTALL_DIR
  // The Python module from the package's own folder, which Debian's Python looks in when installed.
  const std::string packages = root + "/usr/" PRICEMAPS_PYTHON_INSTALL_DIR;
  const ShellResult python = RunShell("cd / && env -i PATH=/usr/bin:/bin " PRICEMAPS_PYTHON_RUNTIME " PYTHONPATH=" + Quoted(packages) + " " +
                                      Quoted(PRICEMAPS_PYTHON_EXECUTABLE) +
                                      " -c 'import pricemaps; print(pricemaps.__version__, pricemaps.Model().check()[\"irreducible\"])'");
  EXPECT_EQ(python.out, PRICEMAPS_VERSION " 1.0\n") << python.err;
  const ShellResult sysPath = RunShell(Quoted(PRICEMAPS_PYTHON_EXECUTABLE) + " -c 'import sys; print(sys.path)'");
  EXPECT_NE(sysPath.out.find("'/usr/" PRICEMAPS_PYTHON_INSTALL_DIR "'"), std::string::npos) << sysPath.out;
#endif
}

#ifdef PRICEMAPS_PYTHON_INSTALL_DIR
// Importing the module as root writes byte-compiled files beside it; the package makes them on
// install and removes them before removal, so that no folder is left behind.
TEST_F(DebianPackage, MaintainerScriptsCompileAndCleanThePythonPackage) {
  const std::string control = dir_.File("control");
  ASSERT_EQ(RunShell("dpkg-deb -e " + Quoted(deb_) + " " + Quoted(control)).status, 0);
  for (const auto& [script, tool] : {std::pair{"postinst", "py3compile -p pricemaps"}, std::pair{"prerm", "py3clean -p pricemaps"}}) {
    const std::string path = control + "/" + script;
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << script;
    EXPECT_EQ(RunShell("sh -n " + Quoted(path)).status, 0) << script;
    EXPECT_NE(testing::ReadWholeFile(path).find(tool), std::string::npos) << script;
  }
}
#endif

TEST_F(DebianPackage, LintianFindsNoError) {
  const ShellResult lint = RunShell("timeout 120 lintian --tag-display-limit 0 " + Quoted(deb_));
  ASSERT_NE(lint.status, 124) << "lintian took too long";
  EXPECT_EQ(lint.err.find("not found"), std::string::npos) << lint.err;
  std::istringstream lines(lint.out);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
}

}  // namespace
}  // namespace pricemaps
