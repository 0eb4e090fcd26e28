#pragma once
// The result of an operation that can refuse its input: either success, or why not, told twice.
// The reason is the whole story, with the file's name where there is one, for a tooltip, a log or
// the batch tool's messages; the short reason is the few words a window's warning space holds,
// to be shown as it stands ("Not loaded: No such file or directory", "Save cancelled").

#include <string>
#include <utility>

namespace pricemaps {

struct Outcome {
  bool ok = true;
  std::string reason;       // empty on success
  std::string shortReason;  // empty on success

  static Outcome Success() { return {}; }
  // A reason short enough to be shown as it stands.
  static Outcome Failure(std::string why) {
    std::string shown = why;
    return {false, std::move(why), std::move(shown)};
  }
  static Outcome Failure(std::string why, std::string shortWhy) {
    return {false, std::move(why), std::move(shortWhy)};
  }
  explicit operator bool() const { return ok; }
};

}  // namespace pricemaps
