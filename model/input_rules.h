#pragma once
// The rules by which the parameter windows accept what is typed or clicked for s, c, d and alpha,
// with the warnings they show when a value is refused. The windows and the batch tool's --set
// take their decisions here; a refused value changes nothing.
//
// Each check returns success, or a refusal whose reason and short reason are both the warning,
// word for word as the message box shows it (two blanks before "!!!").

#include <string_view>

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

inline constexpr std::string_view kProblemS = "Problem with value of s  !!!";
inline constexpr std::string_view kProblemC = "Problem with value of c()  !!!";
inline constexpr std::string_view kProblemD = "Problem with value of d()  !!!";
inline constexpr std::string_view kProblemAlpha = "Problem with value of alpha  !!!";
inline constexpr std::string_view kProblemEveryC = "Problem with common value of c's  !!!";
inline constexpr std::string_view kProblemEveryD = "Problem with common value of d's  !!!";

// The bound below which the typed parameters window takes s (its 13 boxes a row), and the one of
// the graphical design, whose tables end at slot 50.
inline constexpr int kTypedSBelow = 14;
inline constexpr int kDesignedSBelow = kMaxS + 1;

// What becomes of a fraction in s: the windows keep its whole part (13.9 gives 13); a script
// that asks for one has made a mistake, so the batch tool refuses it.
enum class SFraction { WholePart, Refused };

// s: accepted when 1 <= v < below; see SFraction for a value with a fraction.
Outcome CheckS(double v, int below, SFraction fraction = SFraction::WholePart);
// s as a window that shows the coefficients takes it: the rule above, and the coefficients the new
// s brings into use must sum to below 1, c(1) + ... + c(s) < 1 (summed from 0 in index order). A
// coefficient stored beyond s is judged against the sum of those in use, so without this a larger
// s could take a sum of 1 or more into the chain.
Outcome CheckS(const ModelState& m, double v, int below, SFraction fraction = SFraction::WholePart);
// c(1) + ... + c(s), summed from 0 in index order; s is kept within the table.
double CoefficientSum(const ModelState& m, int s);
// The s that an accepted v stands for: its whole part.
int SOf(double v);

// A single c(j) (j in 0..50): v must not be negative (a negative c gives the chain negative
// transition probabilities; 0 is allowed), and the coefficients in use, with c(j) replaced by v,
// must sum to below 1: c(1) + ... + c(s) - c(j) + v < 1. The sum rule is the same for a j beyond
// s, whose c(j) is not part of the sum.
Outcome CheckC(const ModelState& m, int j, double v);
// One value for every c in use: v > 0 and v*s < 1.
Outcome CheckEveryC(const ModelState& m, double v);
// A single d: 0 < v < 1.
Outcome CheckD(double v);
// One value for every d in use: 0 < v < 1.
Outcome CheckEveryD(double v);
// alpha: 0 < v < 1.
Outcome CheckAlpha(double v);

}  // namespace pricemaps
