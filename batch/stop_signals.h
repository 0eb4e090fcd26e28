#pragma once
// The tool's signals, handled as Unix tools handle them. Ctrl-C (SIGINT), a termination request
// (SIGTERM) and a closed terminal (SIGHUP) ask a long command to stop, so that it can remove what
// it must (an unfinished save its temporary file); the tool then ends by that same signal, so that
// a shell or a loop around it sees that it was stopped and stops too. A closed output pipe
// (SIGPIPE, as in "path N | head -1") ends the tool at once and quietly, by that signal, like any
// other filter. A file-size limit (SIGXFSZ) is not a reason to die: a write past it fails and is
// reported like any other write failure.

namespace pricemaps::batch {

// Installs the handlers; call once at the start of main.
void InstallStopSignals();
// True once one of the stop signals has arrived. A stop signal also sets the process's
// cancellation token (model/cancellation.h), which the loops of the core poll.
bool StopRequested();
// When a stop signal has arrived, ends the process by it (its default action restored and the
// signal raised again); otherwise returns.
void EndByStopSignal();

}  // namespace pricemaps::batch
