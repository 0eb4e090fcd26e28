#pragma once
// The progress of long work on standard error: one line, rewritten in place a few times a
// second, that tells the steps done, the rate and the time left, and is erased when the work
// ends, so that the terminal shows what it showed before. It goes to standard error only, never
// into the table on standard output.
//
// By default the line appears only when standard error is a terminal and the work runs long
// enough to want it (it shows from half a second on, once the work is seen to take more than
// about a second in all); --progress shows it whatever standard error is and however short the
// work, --quiet never.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace pricemaps::batch {

enum class ProgressMode {
  Auto,    // on a terminal, for long work
  Forced,  // always (--progress)
  Quiet,   // never (--quiet)
};

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Progress of `total` steps of the work called `what` ("path"), on `err`; `errIsTerminal`
  // says whether err is a terminal.
  ProgressLine(std::ostream& err, bool errIsTerminal, ProgressMode mode, std::string what,
               std::uint64_t total);
  // Erases the line if it is shown.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` steps of the total are done. Cheap enough to call every few thousand steps: it reads
  // the clock and writes only when the line is due again.
  void Update(std::uint64_t done);

  // A plain callback for work that reports its steps itself: calls Update. The callback must
  // not outlive this line.
  std::function<void(std::uint64_t done)> Reporter();

  // For work that asks a stop check every `stepsPerCheck` steps and tells nothing else: a stop
  // check that counts those steps into the line and then asks `stop` (if any).
  std::function<bool()> CountingChecks(std::function<bool()> stop, std::uint64_t stepsPerCheck);

  // Erases the line now (the work is over).
  void Erase();

  // Whether the line is on the screen now.
  bool Shown() const { return shownLength_ > 0; }

 private:
  bool Wanted(double elapsed, std::uint64_t done) const;
  void Draw(std::uint64_t done, double elapsed);

  std::ostream& err_;
  bool active_;  // not quiet, and a terminal or forced
  bool forced_;
  std::string what_;
  std::uint64_t total_;
  Clock::time_point start_;
  Clock::time_point nextDraw_;
  std::size_t shownLength_ = 0;  // characters of the line on the screen, 0 when none
  std::uint64_t counted_ = 0;    // steps counted by CountingChecks
};

// The text of the line: "path: 3.4M of 10.0M steps (34%), 8.1M steps/s, 1 s left".
std::string ProgressText(const std::string& what, std::uint64_t done, std::uint64_t total,
                         double elapsedSeconds);

}  // namespace pricemaps::batch
