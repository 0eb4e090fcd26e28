// pricemaps-batch: the model without windows, for scripted and reproducible runs.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_command.h"

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void RequestInterrupt(int) { interruptRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C or a termination request stops a long command cleanly, so that an unfinished save
  // removes its temporary file instead of leaving it behind. System calls are not restarted after
  // the signal: a read that waits for input (a pipe or terminal given to --load) then fails and
  // the tool ends with its message, instead of waiting on with Ctrl-C caught.
  struct sigaction action {};
  action.sa_handler = RequestInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return pricemaps::batch::RunBatch(args, std::cout, std::cerr,
                                    [] { return interruptRequested != 0; },
                                    isatty(STDERR_FILENO) != 0);
}
