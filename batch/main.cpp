// pricemaps-batch: the model without windows, for scripted and reproducible runs.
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
  // removes its temporary file instead of leaving it behind.
  std::signal(SIGINT, RequestInterrupt);
  std::signal(SIGTERM, RequestInterrupt);
  std::signal(SIGHUP, RequestInterrupt);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return pricemaps::batch::RunBatch(args, std::cout, std::cerr,
                                    [] { return interruptRequested != 0; });
}
