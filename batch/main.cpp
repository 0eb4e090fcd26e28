// pricemaps-batch: the model without windows, for scripted and reproducible runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/stop_signals.h"
#include "runfile/standard_descriptors.h"

int main(int argc, char** argv) {
  // Before any file is opened: a save must never be given descriptor 2 for its temporary file.
  if (!pricemaps::TakeUpClosedStandardDescriptors()) return 1;
  pricemaps::batch::InstallStopSignals();
  std::ios::sync_with_stdio(false);
  int status = 1;
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    status = pricemaps::batch::RunBatch(args, std::cout, std::cerr, pricemaps::batch::StopRequested,
                                        isatty(STDERR_FILENO) != 0);
  } catch (const std::bad_alloc&) {
    // RunBatch reports a lack of memory itself; this is for the little done around it.
    std::fputs("pricemaps-batch: out of memory\n", stderr);
    return 1;
  }
  // What the command left behind is cleaned up by now; a stop signal ends the tool by that signal.
  std::cout.flush();
  pricemaps::batch::EndByStopSignal();
  return status;
}
