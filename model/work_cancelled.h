#pragma once
// How long work that has no way to hand back "stopped" leaves off when its cancellation token is
// set (model/cancellation.h): a poll in its loops throws WorkCancelled, which unwinds to whoever
// started the work, freeing what it held on the way, so that nothing half-computed is ever
// returned. The caller reports the stop as its own: the batch tool as "COMMAND: interrupted".

#include <exception>

#include "model/cancellation.h"

namespace pricemaps {

struct WorkCancelled : std::exception {
  const char* what() const noexcept override { return "interrupted"; }
};

// Throws WorkCancelled when the current thread's token has been set. One relaxed atomic load:
// cheap enough for every pass of a loop that does a row of a matrix or more.
inline void StopIfCancelled() {
  if (CurrentCancellation().Cancelled()) throw WorkCancelled();
}

}  // namespace pricemaps
