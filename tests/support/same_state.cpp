/*
 * Compares two model states field by field and words the differences for test messages. FieldsOf
 * turns a state into a tuple of references, and kFieldNames holds the matching names, so one index
 * reaches both a field and its name. SameState asks the state's own == first and goes through
 * DifferingFields only when that fails. SameExcept walks the same tuples but skips the ignored
 * fields and builds no text for them.
 */
#include "support/same_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

namespace pricemaps {
namespace {

// Every field of the state, in declaration order. The structured binding has to name each
// member, so a field added to ModelState stops this from compiling until it is listed here as
// well; the equality itself is ModelState's defaulted ==, which needs no list.
auto FieldsOf(const ModelState& m) {
  // The bindings refer into `m`, so no table or matrix is copied here.
  const auto& [mu, sigma, KK, priceStep, pi, probMax, densityMax, empiricalMax, alpha, h, initialValue,
      currentValue, minX, maxX, minY, maxY, s, iterations, saveCount, colorIndex, oneColor,
      drawColor, alphaNodeCount, upNodeCount, upInputMode, alphaInputMode, fileName, mapChoice,
      targetProb, nodeX, nodeY, alphaN, c, d, transMatrix, upMatrix, downMatrix, probUp,
      probDown, upMass, downMass, upMinTarget, upMaxTarget, empiricalDensity, upFirstBranch,
      upLastBranch, downMinTarget, downMaxTarget, downFirstBranch, downLastBranch,
      upBranchWidth, downBranchWidth, upIndex, downIndex, random] = m;
  // std::tie keeps references, so the tuple is valid only while `m` lives. Its order has to be
  // that of kFieldNames.
  return std::tie(mu, sigma, KK, priceStep, pi, probMax, densityMax, empiricalMax, alpha, h, initialValue,
                  currentValue, minX, maxX, minY, maxY, s, iterations, saveCount, colorIndex,
                  oneColor, drawColor, alphaNodeCount, upNodeCount, upInputMode, alphaInputMode,
                  fileName, mapChoice, targetProb, nodeX, nodeY, alphaN, c, d, transMatrix,
                  upMatrix, downMatrix, probUp, probDown, upMass, downMass, upMinTarget,
                  upMaxTarget, empiricalDensity, upFirstBranch, upLastBranch, downMinTarget,
                  downMaxTarget, downFirstBranch, downLastBranch, upBranchWidth,
                  downBranchWidth, upIndex, downIndex, random);
}

// Paired with FieldsOf by position alone. A new field goes to the same place in both lists, or the
// messages name the wrong field and SameExcept skips the wrong one.
constexpr std::array kFieldNames = {
    "mu", "sigma", "KK", "priceStep", "pi", "probMax", "densityMax", "empiricalMax", "alpha",
    "h", "initialValue", "currentValue", "minX", "maxX", "minY", "maxY", "s", "iterations",
    "saveCount", "colorIndex", "oneColor", "drawColor", "alphaNodeCount", "upNodeCount",
    "upInputMode", "alphaInputMode", "fileName", "mapChoice", "targetProb", "nodeX", "nodeY",
    "alphaN", "c", "d", "transMatrix", "upMatrix", "downMatrix", "probUp", "probDown", "upMass",
    "downMass", "upMinTarget", "upMaxTarget", "empiricalDensity", "upFirstBranch",
    "upLastBranch", "downMinTarget", "downMaxTarget", "downFirstBranch", "downLastBranch",
    "upBranchWidth", "downBranchWidth", "upIndex", "downIndex", "random"};

// Holds the two lists to the same length; their order has to be kept by hand.
static_assert(kFieldNames.size() == std::tuple_size_v<decltype(FieldsOf(std::declval<const ModelState&>()))>);

// 17 significant digits tell any two unequal doubles apart, so a difference never prints as two
// equal numbers; 0.1 shows as 0.10000000000000001. The longest such text has 24 characters and
// fits.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string Shown(int v) { return std::to_string(v); }
// The quotes make an empty string visible in a message.
std::string Shown(const std::string& v) { return "\"" + v + "\""; }

// "" when equal, else where and how the two differ.
template <class T>
std::string Difference(const T& a, const T& b) {
  // A type that one of the Shown overloads takes is printed with both values; for other types the
  // message says only "differs". Tables and grids go to the more specialised overloads below. A
  // NaN is unequal even to itself and so is listed as a difference.
  if constexpr (requires { Shown(a); }) {
    return a == b ? std::string() : Shown(a) + " vs " + Shown(b);
  } else {
    return a == b ? std::string() : std::string("differs");
  }
}

// "(index) a vs b". Built by appending: GCC 12 takes a literal put before a temporary string
// for an overlapping copy (-Wrestrict).
std::string Where(const std::string& index, const std::string& a, const std::string& b) {
  std::string where = "(";
  where.append(index).append(") ").append(a).append(" vs ").append(b);
  return where;
}

// With a count of 3 the text ends in ", 3 entries in all". With 0 it stays empty, which the
// callers read as equal.
std::string InAll(std::string first, int count) {
  if (count > 1) first.append(", ").append(std::to_string(count)).append(" entries in all");
  return first;
}

template <class T, int Lo, int Hi>
std::string Difference(const Table<T, Lo, Hi>& a, const Table<T, Lo, Hi>& b) {
  int count = 0;
  std::string first;
  for (int i = Lo; i <= Hi; ++i) {
    if (a(i) == b(i)) continue;
    // The first difference alone is put into words; the loop goes on to count the rest.
    if (count++ == 0) first = Where(std::to_string(i), Shown(a(i)), Shown(b(i)));
  }
  return InAll(first, count);
}

template <class T, int Rows, int Cols>
std::string Difference(const Grid<T, Rows, Cols>& a, const Grid<T, Rows, Cols>& b) {
  int count = 0;
  std::string first;
  // Both indices start at 1. The grid is read row by row, so a difference at (2,7) is shown before
  // one at (3,1).
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= Cols; ++c) {
      if (a(r, c) == b(r, c)) continue;
      if (count++ == 0) first = Where(std::to_string(r) + "," + std::to_string(c), Shown(a(r, c)), Shown(b(r, c)));
    }
  }
  return InAll(first, count);
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the state's namespace and
// not in `testing`.
void PrintTo(const ModelState& m, std::ostream* out) {
  *out << "ModelState{mu=" << Shown(m.mu) << ", sigma=" << Shown(m.sigma) << ", KK=" << Shown(m.KK)
       << ", s=" << m.s << ", alpha=" << Shown(m.alpha) << ", ...}";
}

namespace testing {

std::vector<std::string> DifferingFields(const ModelState& a, const ModelState& b) {
  std::vector<std::string> found;
  const auto fa = FieldsOf(a);
  const auto fb = FieldsOf(b);
  // The index pack steps through names and fields together. The comma fold runs from left to
  // right, so the result keeps the declaration order.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    const auto note = [&](const char* name, const std::string& difference) {
      if (!difference.empty()) found.push_back(std::string(name) + ": " + difference);
    };
    (note(kFieldNames[I], Difference(std::get<I>(fa), std::get<I>(fb))), ...);
  }(std::make_index_sequence<kFieldNames.size()>());
  return found;
}

bool SameExcept(const ModelState& a, const ModelState& b, std::initializer_list<std::string_view> ignored) {
  // A misspelt name would ignore nothing without a word, so it is reported as a failure; the
  // comparison still runs.
  for (const std::string_view name : ignored) {
    if (std::find(kFieldNames.begin(), kFieldNames.end(), name) == kFieldNames.end()) {
      ADD_FAILURE() << name << " is no field of ModelState";
    }
  }
  const auto counts = [&](const char* name) {
    return std::find(ignored.begin(), ignored.end(), std::string_view(name)) == ignored.end();
  };
  const auto fa = FieldsOf(a);
  const auto fb = FieldsOf(b);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    // The && fold stops at the first counted field that differs, and an ignored field is never
    // compared.
    return ((!counts(kFieldNames[I]) || std::get<I>(fa) == std::get<I>(fb)) && ...);
  }(std::make_index_sequence<kFieldNames.size()>());
}

::testing::AssertionResult SameState(const ModelState& a, const ModelState& b) {
  if (a == b) return ::testing::AssertionSuccess();
  const std::vector<std::string> fields = DifferingFields(a, b);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "the states differ in " << fields.size() << " field(s):";
  for (const std::string& field : fields) failure << "\n  " << field;
  return failure;
}

}  // namespace testing
}  // namespace pricemaps
