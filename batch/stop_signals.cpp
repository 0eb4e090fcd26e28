#include "batch/stop_signals.h"

#include <signal.h>

#include <csignal>

#include "model/cancellation.h"

namespace pricemaps::batch {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

// The process's cancellation token stops the long loops of the core, which poll it (an analysis,
// which has no stop check of its own); setting it is one lock-free atomic store.
extern "C" void RequestStop(int signal) {
  stopSignal = signal;
  ProcessCancellation().Cancel();
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void InstallStopSignals() {
  // System calls are not restarted after the signal: a read that waits for input (a pipe or
  // terminal given to --load) then fails and the tool ends, instead of waiting on with Ctrl-C
  // caught. The other stop signals are held while the handler runs, so the first one counts.
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = 0;
  for (int signal : kStopSignals) {
    // A signal that the caller ignores (nohup ignores SIGHUP, a shell's background job SIGINT)
    // stays ignored: the caller asked that it not stop the tool.
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  // A closed output pipe ends the tool by SIGPIPE even when the caller started it with the
  // signal ignored (as some language runtimes do), so that the status is the same everywhere.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGPIPE, &byDefault, nullptr);
}

bool StopRequested() { return stopSignal != 0; }

void EndByStopSignal() {
  const int signal = stopSignal;
  if (signal == 0) return;
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace pricemaps::batch
