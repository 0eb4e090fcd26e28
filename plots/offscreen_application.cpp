#include "plots/offscreen_application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <mutex>
#include <string>

namespace pricemaps::plots {
namespace {

const char* programName = "pricemaps";

void KeepQtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s: %s\n", programName, message.toLocal8Bit().constData());
  }
}

}  // namespace

void EnsureOffscreenGuiApplication(const char* program) {
  static std::once_flag made;
  std::call_once(made, [program] {
    if (QCoreApplication::instance() != nullptr) return;
    programName = program;
    qInstallMessageHandler(KeepQtErrorsOnly);
    // The platform named on the arguments wins over QT_QPA_PLATFORM and a DISPLAY alike.
    static int argc = 3;
    // The program's name is the application's, which a PDF names as its creator.
    static std::string name = program;
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name.data(), platform, offscreen, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
  });
}

}  // namespace pricemaps::plots
