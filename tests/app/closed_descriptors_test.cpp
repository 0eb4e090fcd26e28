// The desktop program started with its standard descriptors closed takes them up on /dev/null
// before it opens anything, so that no file it opens (a save's temporary file) becomes its
// standard error and receives what Qt writes there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace pricemaps {
namespace {

// Where the process's descriptor leads, or "" when it has none.
std::string DescriptorTarget(pid_t pid, int fd) {
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  char target[4096];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

TEST(ClosedDescriptors, TheProgramTakesUpClosedStandardDescriptorsOnDevNull) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (int fd = 0; fd <= 2; ++fd) close(fd);
    execl(PRICEMAPS_APP_EXE, PRICEMAPS_APP_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the program's windows are up its descriptors hold still; until then they may be missing.
  bool allOnDevNull = false;
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!allOnDevNull && std::chrono::steady_clock::now() < deadline) {
    seen.clear();
    allOnDevNull = true;
    for (int fd = 0; fd <= 2; ++fd) {
      const std::string target = DescriptorTarget(child, fd);
      seen += std::to_string(fd) + " -> '" + target + "'; ";
      allOnDevNull = allOnDevNull && target == "/dev/null";
    }
    if (!allOnDevNull) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(allOnDevNull) << seen;
}

}  // namespace
}  // namespace pricemaps
