#pragma once
// The program's one uniform random sequence. It starts from the same state on every start of the
// program and is never reseeded, so a run of the program can be repeated draw for draw. The
// engine is a named one and its bits are turned into [0, 1) explicitly, so the sequence is the
// same with every standard library.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace pricemaps {

class RandomSource {
 public:
  static constexpr std::uint64_t kStartSeed = 20061222u;

  explicit RandomSource(std::uint64_t seed = kStartSeed) : engine_(seed) {}

  // The next draw, uniform on [0, 1): the top 53 bits of one 64-bit output.
  double Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // The next 64 bits of the sequence whole, as one draw: the seed of the independent chains that
  // a run of many chains starts from where the model's sequence stands (independent_chains.h).
  std::uint64_t NextWord() { return engine_(); }

  // Equal when both will give the same draws from here on.
  bool operator==(const RandomSource&) const = default;

  // The position in the sequence as text: the engine's standard textual form (its 312 words in
  // decimal, separated by blanks), the same with every standard library. A source made from it
  // gives the same draws from here on.
  std::string StateText() const;
  // The source at the position of `text`; nothing when `text` is not such a position.
  static std::optional<RandomSource> FromStateText(std::string_view text);

 private:
  std::mt19937_64 engine_;
};

}  // namespace pricemaps
