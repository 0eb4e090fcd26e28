#pragma once
// The GUI application that painting the plots needs, made where none exists yet on Qt's offscreen
// platform, so that a figure is drawn and written with no display (a server, a notebook's kernel,
// a test). The batch tool and the Python module both start it this way.

namespace pricemaps::plots {

// Makes the application once for the process, unless one exists already (then that one serves),
// and keeps it until the process ends: a GUI application taken down and made again within one
// process is not worth the risk. Qt's notes about its own set-up (a missing runtime directory, a
// font it replaced) say nothing about a figure; only its errors are written to standard error,
// after "PROGRAM: ". `program` must live as long as the process (a string literal).
void EnsureOffscreenGuiApplication(const char* program);

}  // namespace pricemaps::plots
