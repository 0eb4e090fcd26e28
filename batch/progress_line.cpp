#include "batch/progress_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <utility>

namespace pricemaps::batch {
namespace {

// The line is shown from this long after the start, when the work will take this long in all.
constexpr double kFirstShowSeconds = 0.5;
constexpr double kLongWorkSeconds = 1.0;
// And redrawn this often.
constexpr auto kRedraw = std::chrono::milliseconds(200);

std::string Whole(std::uint64_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A rate or a count in few digits: 950, 12.3k, 8.1M, 2.4G.
std::string Short(double value) {
  const char* const units[] = {"", "k", "M", "G", "T"};
  int unit = 0;
  while (value >= 1000 && unit < 4) {
    value /= 1000;
    ++unit;
  }
  char buffer[32];
  const auto result = value < 100 && unit > 0
                          ? std::to_chars(buffer, buffer + sizeof buffer, std::round(value * 10) / 10,
                                          std::chars_format::fixed, 1)
                          : std::to_chars(buffer, buffer + sizeof buffer, std::round(value),
                                          std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr) + units[unit];
}

// 45 s, 12 min 5 s, 3 h 20 min.
std::string Duration(double seconds) {
  const auto whole = static_cast<std::uint64_t>(std::ceil(seconds));
  if (whole < 60) return Whole(whole) + " s";
  if (whole < 3600) return Whole(whole / 60) + " min " + Whole(whole % 60) + " s";
  return Whole(whole / 3600) + " h " + Whole(whole % 3600 / 60) + " min";
}

}  // namespace

std::string ProgressText(const std::string& what, std::uint64_t done, std::uint64_t total,
                         double elapsedSeconds) {
  // Counts and rates in a few digits keep the line below 80 columns, so that it never wraps
  // (a wrapped line could not be rewritten in place).
  std::string text = what + ": " + Short(static_cast<double>(done)) + " of " +
                     Short(static_cast<double>(total)) + " steps";
  if (total > 0) {
    const auto percent = static_cast<std::uint64_t>(100.0 * static_cast<double>(done) / static_cast<double>(total));
    text += " (" + Whole(percent) + "%)";
  }
  if (elapsedSeconds > 0 && done > 0) {
    const double rate = static_cast<double>(done) / elapsedSeconds;
    text += ", " + Short(rate) + " steps/s, " +
            Duration(static_cast<double>(total - std::min(done, total)) / rate) + " left";
  }
  return text;
}

ProgressLine::ProgressLine(std::ostream& err, bool errIsTerminal, ProgressMode mode,
                           std::string what, std::uint64_t total)
    : err_(err),
      active_(mode == ProgressMode::Forced || (mode == ProgressMode::Auto && errIsTerminal)),
      forced_(mode == ProgressMode::Forced),
      what_(std::move(what)),
      total_(total),
      start_(Clock::now()),
      nextDraw_(start_) {}

ProgressLine::~ProgressLine() { Erase(); }

bool ProgressLine::Wanted(double elapsed, std::uint64_t done) const {
  if (forced_) return true;
  if (elapsed < kFirstShowSeconds) return false;
  if (done == 0) return true;
  // The whole work at the rate so far.
  return elapsed * static_cast<double>(total_) / static_cast<double>(done) > kLongWorkSeconds;
}

void ProgressLine::Update(std::uint64_t done) {
  if (!active_) return;
  const Clock::time_point now = Clock::now();
  if (now < nextDraw_) return;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (!Shown() && !Wanted(elapsed, done)) return;
  nextDraw_ = now + kRedraw;
  Draw(done, elapsed);
}

void ProgressLine::Draw(std::uint64_t done, double elapsed) {
  const std::string text = ProgressText(what_, done, total_, elapsed);
  // Back to the start of the line, the new text, and blanks over what is left of a longer one.
  std::string line = "\r" + text;
  if (text.size() < shownLength_) line += std::string(shownLength_ - text.size(), ' ');
  err_ << line << std::flush;
  shownLength_ = std::max(text.size(), shownLength_);
}

std::function<void(std::uint64_t)> ProgressLine::Reporter() {
  return [this](std::uint64_t done) { Update(done); };
}

std::function<bool()> ProgressLine::CountingChecks(std::function<bool()> stop,
                                                   std::uint64_t stepsPerCheck) {
  return [this, stop = std::move(stop), stepsPerCheck] {
    counted_ += stepsPerCheck;
    Update(counted_);
    return stop && stop();
  };
}

void ProgressLine::Erase() {
  if (!Shown()) return;
  err_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
  shownLength_ = 0;
}

}  // namespace pricemaps::batch
