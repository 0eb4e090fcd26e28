#pragma once
// The result of an operation that can refuse its input: either success, or a reason that a
// window or the batch tool can show to the user as it stands.

#include <string>
#include <utility>

namespace pricemaps {

struct Outcome {
  bool ok = true;
  std::string reason;  // empty on success

  static Outcome Success() { return {}; }
  static Outcome Failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace pricemaps
