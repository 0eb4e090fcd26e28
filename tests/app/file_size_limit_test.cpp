// The desktop program ignores SIGXFSZ, so that a save past a file-size limit (ulimit -f) fails as a
// full disk does, with the window's warning, instead of killing the program and the work in its
// windows. The program is started on the offscreen platform and its signal dispositions read.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace pricemaps {
namespace {

// The set of signals the process ignores, from its status file; 0 when it cannot be read.
unsigned long long IgnoredSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigIgn:", 0) == 0) return std::strtoull(line.c_str() + 7, nullptr, 16);
  }
  return 0;
}

TEST(FileSizeLimit, TheProgramIgnoresTheSignalOfAFileSizeLimit) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(PRICEMAPS_APP_EXE, PRICEMAPS_APP_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  const unsigned long long bit = 1ull << (SIGXFSZ - 1);
  bool ignored = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ignored && std::chrono::steady_clock::now() < deadline) {
    ignored = (IgnoredSignals(child) & bit) != 0;
    if (!ignored) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int status = 0;
  const bool stillRunning = waitpid(child, &status, WNOHANG) == 0;
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  EXPECT_TRUE(ignored);
  EXPECT_TRUE(stillRunning) << "the program ended by itself";
}

}  // namespace
}  // namespace pricemaps
