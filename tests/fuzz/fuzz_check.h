#pragma once
// What the fuzz targets share: a broken promise stops the run at once with a message, so that
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

namespace pricemaps::fuzz {

inline void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace pricemaps::fuzz
