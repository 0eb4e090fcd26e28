// The chain's questions and check poll the process's cancellation token, which Ctrl-C sets: once it
// is set they stop, print nothing of their table, and say "COMMAND: interrupted" with status 1 (the
// tool then ends by the signal, as its other long commands do).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "batch/stop_signals.h"
#include "model/cancellation.h"
#include "support/batch_run.h"

namespace pricemaps {
namespace {

using testing::RunBatchOn;

// Sets the process's token for the life of the guard.
struct TokenSet {
  TokenSet() { ProcessCancellation().Cancel(); }
  ~TokenSet() { ProcessCancellation().Reset(); }
};

TEST(BatchCancelledAnalysis, EachLongAnalysisStopsOnTheTokenAndPrintsNothing) {
  const std::vector<std::string> commands[] = {
      {"check"},
      {"mixing", "0.01"},
      {"mixing", "0.01", "--from", "all"},
      {"nstep", "1000000000000"},
      {"passage", "10"},
      {"hitting", "5", "15"},
  };
  for (const std::vector<std::string>& args : commands) {
    testing::BatchRun run;
    {
      TokenSet set;
      run = RunBatchOn(args);
    }
    const std::string what = args[0] + (args.size() > 2 ? " " + args[2] : "");
    EXPECT_EQ(run.status, 1) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err, "pricemaps-batch: " + args[0] + ": interrupted\n") << what;
    // With the token clear again the same command answers.
    const testing::BatchRun again = RunBatchOn(args);
    EXPECT_EQ(again.status, 0) << what << ": " << again.err;
    EXPECT_FALSE(again.out.empty()) << what;
  }
}

// The stop signals set the token: Ctrl-C reaches the loops that poll it.
TEST(BatchCancelledAnalysis, AStopSignalSetsTheProcessToken) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(signal, SIG_DFL);
      batch::InstallStopSignals();
      const bool before = ProcessCancellation().Cancelled();
      raise(signal);
      _exit(!before && ProcessCancellation().Cancelled() && batch::StopRequested() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << signal;
  }
}

}  // namespace
}  // namespace pricemaps
