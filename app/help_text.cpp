/*
 * Keeps both terminal texts as string literals, so the returned views stay valid for the whole
 * run. Both end in a newline, and main writes them by length without adding anything.
 */
#include "app/help_text.h"

namespace pricemaps::app {

std::string_view HelpText() {
  // In a raw literal the line breaks and indentation print as typed; the text starts right after
  // the parenthesis so that no blank line comes first.
  return R"(Usage: pricemaps [OPTION]... [QT-OPTION]...

Models a stock price as a random dynamical system, in a chain of windows: the target law (mu,
sigma, KK), the chain parameters (s, c, d, alpha), the graphs of the up and down maps, and the
price modelling window, which draws price paths, saves a run to a text file (default mydata.txt
in the current directory) and shows the empirical density.

In every plot, the read-out under the pointer tells the value of what is drawn at the pointer's
place along the horizontal axis, and on its second line the pointer's own position. Ctrl+Shift+S
saves a plot as PNG, SVG or PDF, Ctrl+Shift+A saves it framed by axes, ticks, titles and a
legend, Ctrl+Shift+C copies it. Number boxes take a point or a comma as the decimal mark.

Options:
  -h, --help           print this text and exit
  --version            print the version and exit

Every other option goes to Qt, for example:
  -platform NAME       the window system plugin: xcb, wayland or offscreen
  -display DISPLAY     the X display to show the windows on
  -style NAME          the widget style

Exit status: 0 when the last window is closed, 1 when no graphical display can be reached.
pricemaps-batch runs the same model without windows: see pricemaps-batch --help.
)";
}

// PRICEMAPS_VERSION must be a macro for a string literal, as only adjacent literals are joined by
// the compiler.
std::string_view VersionText() { return "pricemaps " PRICEMAPS_VERSION "\n"; }

}  // namespace pricemaps::app
