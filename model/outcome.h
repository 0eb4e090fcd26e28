#pragma once
// The result of an operation that can refuse its input: either success, or why not, told twice.
// The reason is the whole story, with the file's name where there is one, for a tooltip, a log or
// the batch tool's messages; the short reason is the few words a window's warning space holds,
// to be shown as it stands ("Not loaded: No such file or directory", "Save cancelled").
// A success may carry a note in the same two forms: something the user should know all the same
// (a figure drawn with a part left out, a start that no map moves).

#include <string>
#include <utility>

namespace pricemaps {

struct Outcome {
  bool ok = true;
  std::string reason;       // why not; on a success, its note or empty
  std::string shortReason;  // the same in a few words

  static Outcome Success() { return {}; }
  static Outcome SuccessWithNote(std::string note, std::string shortNote) {
    return {true, std::move(note), std::move(shortNote)};
  }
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
