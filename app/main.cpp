// pricemaps: the desktop program. It sets the start values of the model and opens the lognormal
// window; from then on the windows drive the program, which ends when its last window closes.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/help_text.h"
#include "model/model_state.h"
#include "runfile/standard_descriptors.h"
#include "windows/common/form.h"
#include "windows/setup/form2_lognormal.h"

namespace {

// What Qt says while it looks for a display, held back until it is known whether one was found.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<HeldMessage> held;
QtMessageHandler qtHandler = nullptr;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Without a display Qt ends the program with advice to reinstall it, which is wrong: the program
// is fine, the display is missing. Say so, point to the tool that needs none, and end with status 1.
[[noreturn]] void NeedsADisplay() {
  const std::string display = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  std::string where;
  if (display.empty() && wayland.empty()) {
    where = "DISPLAY and WAYLAND_DISPLAY are not set";
  } else {
    where = "none can be reached at ";
    where += !display.empty() ? "DISPLAY=" + display : "WAYLAND_DISPLAY=" + wayland;
  }
  std::fprintf(stderr,
               "pricemaps: this program needs a graphical display (%s).\n"
               "pricemaps-batch runs the model without one: see pricemaps-batch --help.\n",
               where.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void WhileLookingForADisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) NeedsADisplay();
  if (type == QtFatalMsg) {
    qtHandler(type, context, text);
    return;
  }
  held.push_back({type, context.category != nullptr ? context.category : "", text});
}

// --help and --version are answered on the terminal, without a display; true when one was.
bool AnswerInformationRequest(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const bool help = std::strcmp(argv[k], "-h") == 0 || std::strcmp(argv[k], "--help") == 0;
    if (help || std::strcmp(argv[k], "--version") == 0) {
      const std::string_view text = help ? pricemaps::app::HelpText() : pricemaps::app::VersionText();
      std::fwrite(text.data(), 1, text.size(), stdout);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened: a save must never be given descriptor 2 for its temporary file,
  // where a message of Qt's would be written into it.
  if (!pricemaps::TakeUpClosedStandardDescriptors()) return 1;
  // A file-size limit (ulimit -f) must not end the program with all the work in its windows: with
  // SIGXFSZ ignored, a save past the limit fails as a full disk does, the window says why, and
  // the earlier file stays.
  std::signal(SIGXFSZ, SIG_IGN);
  if (AnswerInformationRequest(argc, argv)) return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  qtHandler = qInstallMessageHandler(WhileLookingForADisplay);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    qtHandler(message.type, context, message.text);
  }
  held.clear();
  QApplication::setApplicationName("pricemaps");
  // Lets the desktop match the windows to the menu entry and its icon.
  QGuiApplication::setDesktopFileName("org.pricemaps.pricemaps");

  pricemaps::ModelState state;
  pricemaps::SetStartValues(state);
  pricemaps::ui::WindowRegistry windows(state);
  windows.Show<pricemaps::ui::Form2>();
  return QApplication::exec();
}
