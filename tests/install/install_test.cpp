// cmake --install into a fresh prefix: every file in its place, the programs run from there, and
// the desktop entry, the AppStream description and the icon are valid.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "installed_files.h"
#include "shell_command.h"

namespace pricemaps {
namespace {

using testing::Quoted;
using testing::ReadWholeFile;
using testing::RunShell;
using testing::ShellResult;

namespace fs = std::filesystem;

// One install for all the tests of this file.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new testing::TempDir;
    install_ = new ShellResult(RunShell(std::string(CMAKE_COMMAND) + " --install " +
                                        Quoted(PRICEMAPS_BUILD_DIR) + " --prefix " +
                                        Quoted(prefix_->path().string())));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }

  static std::string Path(const std::string& relative) { return (prefix_->path() / relative).string(); }

  static testing::TempDir* prefix_;
  static ShellResult* install_;
};

testing::TempDir* Installed::prefix_ = nullptr;
ShellResult* Installed::install_ = nullptr;

TEST_F(Installed, PutsEveryFileInItsPlaceAndNothingElse) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(prefix_->path())) {
    if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), prefix_->path()).string());
  }
  EXPECT_EQ(found, testing::InstalledFiles());
  for (const char* program : {"bin/pricemaps", "bin/pricemaps-batch"}) {
    EXPECT_NE(fs::status(Path(program)).permissions() & fs::perms::others_exec, fs::perms::none) << program;
  }
  // The manual pages are the sources of the repository, compressed.
  for (const char* page : {"pricemaps", "pricemaps-batch"}) {
    const ShellResult unpacked = RunShell("gzip -dc " + Quoted(Path(std::string("share/man/man1/") + page + ".1.gz")));
    EXPECT_EQ(unpacked.status, 0) << page;
    EXPECT_EQ(unpacked.out, ReadWholeFile(std::string(PRICEMAPS_SOURCE_DIR) + "/man/" + page + ".1")) << page;
  }
}

TEST_F(Installed, ProgramsRunFromThePrefix) {
  const struct {
    std::string command;
    std::string out;
  } cases[] = {
      {Quoted(Path("bin/pricemaps-batch")) + " --version", "pricemaps-batch " PRICEMAPS_VERSION "\n"},
      {Quoted(Path("bin/pricemaps")) + " --version", "pricemaps " PRICEMAPS_VERSION "\n"},
      {"env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(Path("bin/pricemaps")) + " --help | head -1",
       "Usage: pricemaps [OPTION]... [QT-OPTION]...\n"},
      {Quoted(Path("bin/pricemaps-batch")) + " check | head -1", "name,value\n"},
  };
  for (const auto& c : cases) {
    const ShellResult run = RunShell(c.command);
    EXPECT_EQ(run.status, 0) << c.command << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.command;
  }
}

#ifdef PRICEMAPS_PYTHON_INSTALL_DIR
// With only the prefix's package folder on the module path, and nothing else of the environment.
TEST_F(Installed, PythonModuleImportsFromThePrefixAlone) {
  const std::string packages = Path(PRICEMAPS_PYTHON_INSTALL_DIR);
  const std::string probe =
      "import pricemaps; m = pricemaps.Model(s=5, seed=3); "
      "print(pricemaps.__version__, pricemaps.__file__, m.chain.shape, len(m.path(10)))";
  const ShellResult run = RunShell("cd / && env -i PATH=/usr/bin:/bin " PRICEMAPS_PYTHON_RUNTIME " PYTHONPATH=" + Quoted(packages) + " " +
                                   Quoted(PRICEMAPS_PYTHON_EXECUTABLE) + " -c " + Quoted(probe));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, PRICEMAPS_VERSION " " + packages + "/pricemaps/__init__.py (200, 200) 11\n");
}
#endif

TEST_F(Installed, DesktopEntryAndAppStreamDescriptionAreValid) {
  const std::string entry = Path("share/applications/org.pricemaps.pricemaps.desktop");
  const ShellResult desktop = RunShell("desktop-file-validate " + Quoted(entry));
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out + desktop.err, "");  // not even a hint
  const ShellResult metainfo =
      RunShell("appstreamcli validate --no-net --pedantic " + Quoted(Path("share/metainfo/org.pricemaps.pricemaps.metainfo.xml")));
  EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;

  // The entry starts the installed program and shows the installed icon.
  const std::string text = ReadWholeFile(entry);
  std::smatch exec, icon;
  ASSERT_TRUE(std::regex_search(text, exec, std::regex("\nExec=([^\n]*)\n")));
  ASSERT_TRUE(std::regex_search(text, icon, std::regex("\nIcon=([^\n]*)\n")));
  EXPECT_TRUE(fs::exists(Path("bin/" + exec[1].str()))) << exec[1];
  EXPECT_TRUE(fs::exists(Path("share/icons/hicolor/scalable/apps/" + icon[1].str() + ".svg"))) << icon[1];
}

TEST_F(Installed, DesktopEntryCommandStartsTheProgram) {
  const std::string text = ReadWholeFile(Path("share/applications/org.pricemaps.pricemaps.desktop"));
  std::smatch exec;
  ASSERT_TRUE(std::regex_search(text, exec, std::regex("\nExec=([^\n]*)\n")));
  // Run as a menu would, with the installed programs on the PATH; it shows its first window and
  // keeps running until it is told to stop after 3 s (timeout's status 124).
  const ShellResult run = RunShell("cd " + Quoted(prefix_->path().string()) + " && PATH=" +
                                   Quoted(Path("bin")) + ":\"$PATH\" QT_QPA_PLATFORM=offscreen timeout 3 " +
                                   exec[1].str());
  EXPECT_EQ(run.status, 124) << run.out << run.err;
}

// The icon drawn at a menu's size: a pale yellow plot in a green frame, with a red price path.
TEST_F(Installed, IconIsAScalableDrawingOfItsOwn) {
  QSvgRenderer renderer(QString::fromStdString(Path("share/icons/hicolor/scalable/apps/org.pricemaps.pricemaps.svg")));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 128, 128));  // square, as icon themes want
  for (int size : {32, 256}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int paper = 0, frame = 0, path = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(0xff, 0xff, 0xc0)) ++paper;
        if (c == QColor(0x00, 0x64, 0x00)) ++frame;
        if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++path;
      }
    }
    EXPECT_GT(paper, size * size / 5) << size;
    EXPECT_GT(frame, size) << size;
    EXPECT_GT(path, size) << size;
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size;  // rounded corners stay clear
  }
}

}  // namespace
}  // namespace pricemaps
