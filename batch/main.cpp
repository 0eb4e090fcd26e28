// pricemaps-batch: the model without windows, for scripted and reproducible runs.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/stop_signals.h"

int main(int argc, char** argv) {
  pricemaps::batch::InstallStopSignals();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status = pricemaps::batch::RunBatch(args, std::cout, std::cerr, pricemaps::batch::StopRequested,
                                                isatty(STDERR_FILENO) != 0);
  // What the command left behind is cleaned up by now; a stop signal ends the tool by that signal.
  std::cout.flush();
  pricemaps::batch::EndByStopSignal();
  return status;
}
