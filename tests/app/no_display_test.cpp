// The desktop program started where there is no display says so and ends, instead of aborting.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace pricemaps {
namespace {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit by itself (a crash, a signal)
  std::string err;
};

// Runs the built program with only the given environment, its standard error into a file.
ProgramRun RunProgram(const std::string& environment, const QTemporaryDir& dir) {
  const std::string err = dir.filePath("err.txt").toStdString();
  const std::string command = "env -i " + environment + " timeout 20 '" PRICEMAPS_APP_EXE "' 2>'" +
                              err + "' </dev/null >/dev/null";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  QFile file(QString::fromStdString(err));
  if (file.open(QIODevice::ReadOnly)) run.err = file.readAll().toStdString();
  return run;
}

TEST(NoDisplay, TheProgramSaysItNeedsADisplayAndPointsToTheBatchTool) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* environment;
    const char* where;
  } cases[] = {
      {"", "(DISPLAY and WAYLAND_DISPLAY are not set)"},
      // A display that is named but not there.
      {"DISPLAY=:31999", "(none can be reached at DISPLAY=:31999)"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.environment, dir);
    EXPECT_EQ(run.status, 1) << c.environment << "\n" << run.err;
    EXPECT_EQ(run.err, std::string("pricemaps: this program needs a graphical display ") + c.where +
                           ".\npricemaps-batch runs the model without one: see pricemaps-batch --help.\n")
        << c.environment;
    EXPECT_EQ(run.err.find("einstall"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pricemaps
