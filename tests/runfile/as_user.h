#pragma once
// Runs a check as another user, in a forked child that switches to that user as setpriv would:
// for the cases that only show with two users (someone else's file, a shared folder), which a
// test run by one user cannot see. The check returns what went wrong ("" when all is well); it
// may not use test assertions, since a child's failures would not reach the test.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pricemaps::testing {

struct TestUser {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;  // supplementary groups
};

// What the check reports, or nothing when the test cannot become the user (it does not run as
// root, or a root without the right to change its user, as in some containers).
inline std::optional<std::string> RunAsUser(const TestUser& user, const std::function<std::string()>& check) {
  if (geteuid() != 0) return std::nullopt;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    close(pipeEnds[0]);
    std::string report;
    if (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.gid) != 0 ||
        setuid(user.uid) != 0) {
      report = "\x01";  // cannot switch
    } else {
      report = check();
    }
    if (write(pipeEnds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (report == "\x01") return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the check ended abnormally)";
  return report;
}

// Runs the check as the user and expects it to report nothing; skips the test when the user
// cannot be had.
#define EXPECT_AS_USER(user, ...)                                                         \
  do {                                                                                    \
    const std::optional<std::string> report = ::pricemaps::testing::RunAsUser(user, __VA_ARGS__); \
    if (!report) GTEST_SKIP() << "cannot run as another user";                            \
    EXPECT_EQ(*report, "");                                                               \
  } while (false)

inline std::string Expect(bool holds, const std::string& what) { return holds ? "" : what + "; "; }

}  // namespace pricemaps::testing
