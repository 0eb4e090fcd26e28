#pragma once
// Runs the real pricemaps-batch as a child process, its arguments passed as they are (bytes, no
// shell between), its standard error into a file and its standard output into a file or a pipe:
// for what only a process shows (signals, limits, exit statuses, exact file names).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pricemaps::testing {

struct BatchProcess {
  pid_t pid = -1;
  int out = -1;  // the read end of standard output when it goes to a pipe, else -1
};

// Starts the tool. `outFile` empty sends standard output into a pipe. The child starts with the
// stop signals and SIGPIPE at their default actions, whatever the test runner set, and then runs
// `beforeExec` (to set a limit or ignore a signal, as a caller might). `executable` is the tool
// to run: the one built, or a copy of it where another user can reach it.
inline BatchProcess StartBatch(const std::vector<std::string>& args, const std::string& outFile,
                               const std::string& errFile, const std::function<void()>& beforeExec = {},
                               const std::string& executable = PRICEMAPS_BATCH_EXE) {
  int ends[2] = {-1, -1};
  if (outFile.empty() && pipe(ends) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int out = outFile.empty() ? ends[1] : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    if (ends[0] >= 0) close(ends[0]);
    if (beforeExec) beforeExec();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  BatchProcess process;
  process.pid = pid;
  if (outFile.empty()) {
    close(ends[1]);
    process.out = ends[0];
  }
  return process;
}

// Waits until the process catches `signal` (its handler is installed, so that what it does with
// the signal is the tool's own doing, not the default action's), for at most ten seconds; false
// when it never did.
inline bool WaitUntilCaught(pid_t pid, int signal) {
  const unsigned long long bit = 1ull << (signal - 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) == 0 && (std::strtoull(line.c_str() + 7, nullptr, 16) & bit) != 0) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Waits for the process to end and returns its wait status; kills it after `seconds`, so that a
// process that ignores what it was sent does not hold the suite (the status then shows SIGKILL).
inline int WaitForBatch(pid_t pid, double seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

// A wait status as a failure message tells it: "ended by signal 2", "exit status 1".
inline std::string Described(int status) {
  if (WIFSIGNALED(status)) return std::string("ended by signal ") + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

}  // namespace pricemaps::testing
