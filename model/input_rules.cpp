/*
 * Judges settings, coefficients and run arguments before they are used, answering with success or
 * with a refusal that says why, often beside a fixed short warning. The model is only read: a rule
 * about the sum of c tries a new value on a copy of the table or by arithmetic. The combined
 * checks go from the band to c, then d, then alpha, and stop at the first fault, since the later
 * loops index the tables up to s.
 */
#include "model/input_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "model/decimal_text.h"
#include "model/price_lookups.h"

namespace pricemaps {
namespace {

Outcome Refused(std::string why, std::string_view warning) {
  return Outcome::Failure(std::move(why), std::string(warning));
}

// A NaN fails both comparisons, so it is refused along with 0 and 1 themselves.
bool StrictlyBetween0And1(double v) { return v > 0 && v < 1; }

std::string Indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

std::string Named(const std::string& name, double value) { return name + " = " + ShortestNumberText(value); }

std::string SumOfCoefficients(int s) { return "c(1) + ... + " + Indexed("c", s); }

}  // namespace

// The bound `below` is itself excluded. With below = 51, a v of 50.7 passes when fractions are
// allowed and SOf then makes it 50; under SFraction::Refused it fails, as it differs from its
// floor. NaN fails either way.
Outcome CheckS(double v, int below, SFraction fraction) {
  const bool inRange = v >= 1 && v < below;
  if (fraction == SFraction::Refused) {
    if (inRange && v == std::floor(v)) return Outcome::Success();
    return Refused("s must be a whole number from 1 to " + std::to_string(below - 1), kProblemS);
  }
  if (inRange) return Outcome::Success();
  return Refused("s must lie from 1 to below " + std::to_string(below), kProblemS);
}

Outcome CheckS(const ModelState& m, double v, int below, SFraction fraction) {
  // The range comes first because SOf may only convert a value known to fit an int.
  if (Outcome inRange = CheckS(v, below, fraction); !inRange) return inRange;
  const int s = SOf(v);
  // Tested ahead of CheckCoefficients, so a sum that reaches 1 is named before a negative c or a
  // bad d within the new band.
  if (!(CoefficientSum(m, s) < 1)) return Refused(SumOfCoefficients(s) + " would not stay below 1", kProblemS);
  if (Outcome coefficients = CheckCoefficients(m.c, m.d, s); !coefficients) {
    return Refused("with s = " + std::to_string(s) + ", " + coefficients.reason, kProblemS);
  }
  return Outcome::Success();
}

int SOf(double v) { return static_cast<int>(std::floor(v)); }

// The clamp keeps the loop on slots the tables have, whatever s holds; an s of 0 or less gives 0.
double CoefficientSum(const CoefficientTable& c, int s) {
  double sum = 0;
  for (int i = 1; i <= std::clamp(s, 0, kMaxS); ++i) sum = sum + c(i);
  return sum;
}

double CoefficientSum(const ModelState& m, int s) { return CoefficientSum(m.c, s); }

Outcome CheckC(const ModelState& m, int j, double v) {
  if (!(v >= 0)) return Refused(Indexed("c", j) + " must not be negative", kProblemC);
  double t = 0;
  if (j >= 1 && j <= m.s) {
    // The sum the chain and the load will see: the table as it will be, added in index order.
    CoefficientTable c = m.c;
    // Summing the changed copy afresh, rather than subtracting the old value and adding the new,
    // gives the same rounding as a later CoefficientSum, so a value accepted here is not refused
    // afterwards over the last digit.
    c(j) = v;
    t = CoefficientSum(c, m.s);
  } else {
    t = CoefficientSum(m, m.s) - m.c(j) + v;
  }
  if (t < 1) return Outcome::Success();
  return Refused(SumOfCoefficients(m.s) + " would not stay below 1", kProblemC);
}

// Unlike a single c, the common value may not be 0. With s = 4, a v of 0.2 sums to 0.8 and passes,
// while 0.25 sums to exactly 1 and is refused.
Outcome CheckEveryC(const ModelState& m, double v) {
  CoefficientTable c = m.c;
  for (int i = 1; i <= m.s; ++i) c(i) = v;
  if (v > 0 && CoefficientSum(c, m.s) < 1) return Outcome::Success();
  return Refused("the common c must be above 0 with " + SumOfCoefficients(m.s) + " below 1 (s = " +
                     std::to_string(m.s) + ")",
                 kProblemEveryC);
}

Outcome CheckD(double v) {
  if (StrictlyBetween0And1(v)) return Outcome::Success();
  return Refused("d must lie strictly between 0 and 1", kProblemD);
}

Outcome CheckEveryD(double v) {
  if (StrictlyBetween0And1(v)) return Outcome::Success();
  return Refused("d must lie strictly between 0 and 1", kProblemEveryD);
}

Outcome CheckAlpha(double v) {
  if (StrictlyBetween0And1(v)) return Outcome::Success();
  return Refused("alpha must lie strictly between 0 and 1", kProblemAlpha);
}

Outcome CheckCoefficients(const CoefficientTable& c, const CoefficientTable& d, int s) {
  // Must stay first: it guarantees s is within the tables, which the unclamped loops below rely
  // on.
  if (Outcome band = CheckS(s, kDesignedSBelow, SFraction::Refused); !band) return band;
  for (int i = 1; i <= s; ++i) {
    // Written as a negated >= so that a NaN coefficient is refused too; a plain c(i) < 0 would let
    // it through.
    if (!(c(i) >= 0)) return Refused(Named(Indexed("c", i), c(i)) + " is below 0", kProblemC);
  }
  if (const double sum = CoefficientSum(c, s); !(sum < 1)) {
    return Refused(SumOfCoefficients(s) + " = " + ShortestNumberText(sum) + " is not below 1", kProblemC);
  }
  for (int i = 1; i <= s; ++i) {
    if (!CheckD(d(i))) return Refused(Named(Indexed("d", i), d(i)) + " is not between 0 and 1", kProblemD);
  }
  return Outcome::Success();
}

Outcome CheckRunInputs(int s, const CoefficientTable& c, const CoefficientTable& d, double alpha,
                       const AlphaFunction& alphaN) {
  if (Outcome coefficients = CheckCoefficients(c, d, s); !coefficients) return coefficients;
  if (!CheckAlpha(alpha)) return Refused(Named("alpha", alpha) + " is not between 0 and 1", kProblemAlpha);
  // The per-state values may be exactly 0 or 1, which the single alpha may not.
  for (int i = 1; i <= NN; ++i) {
    if (!(alphaN(i) >= 0 && alphaN(i) <= 1)) {
      return Refused(Named(Indexed("alphaN", i), alphaN(i)) + " is not within 0 to 1", kProblemAlpha);
    }
  }
  return Outcome::Success();
}

Outcome CheckRunInputs(const ModelState& m) { return CheckRunInputs(m.s, m.c, m.d, m.alpha, m.alphaN); }

Outcome CheckFiniteInputs(const ModelState& m) {
  bool finite = std::isfinite(m.KK) && std::isfinite(m.mu) && std::isfinite(m.sigma) && std::isfinite(m.alpha) &&
                std::isfinite(m.initialValue);
  // Only the slots in use count; a non-finite value left beyond s does not fail the check.
  for (int i = 1; i <= std::clamp(m.s, 0, kMaxS); ++i) finite = finite && std::isfinite(m.c(i)) && std::isfinite(m.d(i));
  for (int i = 1; i <= NN; ++i) finite = finite && std::isfinite(m.alphaN(i));
  if (finite) return Outcome::Success();
  return Outcome::Failure("an input is not a finite number");
}

Outcome CheckStartWithinRange(const ModelState& m, double v) {
  if (v >= 0 && v <= m.KK) return Outcome::Success();
  return Outcome::Failure("the price must lie from 0 to KK (" + ShortestNumberText(m.KK) + ")");
}

Outcome CheckInitialValue(const ModelState& m, double v) {
  const double x = StartPoint(m, v);
  // A finite start can still overflow once scaled: x = 1e307 is finite, but x * 100 exceeds the
  // largest double and becomes infinite, so it is refused.
  const bool finite = std::isfinite(x) && std::isfinite(m.KK * x) && std::isfinite(m.KK * (x * 100));
  if (finite) return Outcome::Success();
  return Refused("the initial value lies too far beyond the price range", kProblemInitialValue);
}

// Advises without refusing: a start above the range succeeds with a note. A NaN start point gets
// no note either, so CheckInitialValue has to catch that.
Outcome StartAboveRangeWarning(const ModelState& m, double v) {
  if (!(StartPoint(m, v) > 1)) return Outcome::Success();
  return Outcome::SuccessWithNote("the start " + ShortestNumberText(v) + " + 0.0001 lies above KK = " +
                                      ShortestNumberText(m.KK) +
                                      ", where no map moves it: the path stays at its start",
                                  "Start above KK: the price stays there  !!!");
}

Outcome CheckSteps(std::optional<double> count, int least, std::string_view given) {
  // An empty count means the text gave no number and must be tested before it is read. Infinity
  // equals its own floor, so only the upper limit stops it; 2.5 fails against its floor 2.
  if (count && *count >= least && *count == std::floor(*count) && *count <= kMostSteps) return Outcome::Success();
  std::string reason = "the number of steps must be a whole number from " + std::to_string(least) + " to 1e12, not '";
  reason.append(given);
  return Outcome::Failure(reason + "'");
}

Outcome CheckFitSteps(std::uint64_t steps) {
  if (steps >= 1) return Outcome::Success();
  return Outcome::Failure("the number of steps must be at least 1");
}

namespace {

Outcome CheckWholeUpTo(std::optional<double> count, int most, std::string_view what, std::string_view given) {
  if (count && *count >= 1 && *count == std::floor(*count) && *count <= most) return Outcome::Success();
  std::string reason(what);
  reason.append(" must be a whole number from 1 to ").append(std::to_string(most)).append(", not '");
  reason.append(given);
  return Outcome::Failure(reason + "'");
}

}  // namespace

Outcome CheckChains(std::optional<double> count, std::string_view given) {
  return CheckWholeUpTo(count, kMostChains, "the number of chains", given);
}

Outcome CheckThreads(std::optional<double> count, std::string_view given) {
  return CheckWholeUpTo(count, kMostThreads, "the number of threads", given);
}

// For an unsigned type from_chars takes no sign and no leading space, and reports a number beyond
// 64 bits as an error. Comparing the end pointer refuses trailing text such as "12x".
Outcome CheckSeed(std::string_view digits) {
  std::uint64_t seed = 0;
  const char* end = digits.data() + digits.size();
  const auto read = std::from_chars(digits.data(), end, seed);
  if (!digits.empty() && read.ec == std::errc() && read.ptr == end) return Outcome::Success();
  return Outcome::Failure("the seed must be a whole number from 0 to " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()));
}

// Call only after CheckSeed has passed: errors are ignored here, so "12x" would give 12 and a text
// without leading digits 0.
std::uint64_t SeedOf(std::string_view digits) {
  std::uint64_t seed = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  return seed;
}

// Tests only that a value is there; its being finite rests on the reader that made it, as
// ParseDecimalNumber ensures.
Outcome CheckStartIsNumber(std::optional<double> price) {
  if (price) return Outcome::Success();
  return Outcome::Failure("the price must be a finite decimal number");
}

namespace {

// Both ends belong to the interval; an empty value and NaN do not.
bool WithinMapInterval(std::optional<double> x) { return x && *x >= 0 && *x <= 1; }

}  // namespace

Outcome CheckMapPoint(std::optional<double> x, std::string_view given) {
  if (WithinMapInterval(x)) return Outcome::Success();
  std::string reason = "the point '";
  reason.append(given);
  return Outcome::Failure(reason + "' is not a number from 0 to 1");
}

Outcome CheckMapIntervalEnd(std::optional<double> x) {
  if (WithinMapInterval(x)) return Outcome::Success();
  return Outcome::Failure("x must be a number from 0 to 1");
}

Outcome CheckFileName(std::string_view name) {
  if (name.empty()) return Outcome::Failure("the file name is empty");
  // A string_view can carry a NUL, but a name handed on as a C string would end there and mean
  // another file.
  if (name.find('\0') != std::string_view::npos) return Outcome::Failure("the file name holds a NUL character");
  return Outcome::Success();
}

Outcome CheckColumnName(std::string_view name) {
  if (name.empty()) return Outcome::Failure("the column name is empty");
  return Outcome::Success();
}

}  // namespace pricemaps
