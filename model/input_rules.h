#pragma once
// The rules by which the program takes its inputs: s, c, d and alpha as the parameter windows,
// the batch tool's --set and a run file's load take them, the initial price of a path, and what
// scripts give besides (a number of steps, a seed, a point of the maps, a file or column name).
// Every way in asks these functions, so what one accepts the others accept too, and a run the
// program saves always loads back.
//
// Each check returns success, or a refusal with two texts: the short reason is the window's
// warning, word for word as its message box shows it (two blanks before "!!!"), and the reason
// says what the rule asks for, for the batch tool and other callers that name the setting.

#include <cstdint>
#include <optional>
#include <string>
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
inline constexpr std::string_view kProblemInitialValue = "Problem with initial value  !!!";

using CoefficientTable = Table<double, 0, kMaxS>;
using AlphaFunction = Table<double, 1, NN>;

// The bound below which the typed parameters window takes s (its 13 boxes a row), and the one of
// the graphical design, whose tables end at slot 50.
inline constexpr int kTypedSBelow = 14;
inline constexpr int kDesignedSBelow = kMaxS + 1;

// What becomes of a fraction in s: the windows keep its whole part (13.9 gives 13); a script
// or a file that holds one has made a mistake, so the batch tool and the load refuse it.
enum class SFraction { WholePart, Refused };

// s: accepted when 1 <= v < below; see SFraction for a value with a fraction.
Outcome CheckS(double v, int below, SFraction fraction = SFraction::WholePart);
// s as a window takes it that keeps the coefficients as they are: the rule above, and the
// coefficients the new s brings into use must keep the coefficient rule (CheckCoefficients). A
// coefficient stored beyond s is judged only when s takes it in, so without this a larger s could
// take a sum of 1 or more into the chain.
Outcome CheckS(const ModelState& m, double v, int below, SFraction fraction = SFraction::WholePart);
// The s that an accepted v stands for: its whole part.
int SOf(double v);

// c(1) + ... + c(s), summed from 0 in index order; s is kept within the table. The one sum that
// every c rule compares with 1.
double CoefficientSum(const CoefficientTable& c, int s);
double CoefficientSum(const ModelState& m, int s);

// A single c(j) (j in 0..50): v must not be negative (a negative c gives the chain negative
// transition probabilities; 0 is allowed), and the coefficients in use, with c(j) replaced by v,
// must sum to below 1 (CoefficientSum of the table so changed). For a j beyond s, whose c(j) is
// not part of the sum, the rule asks c(1) + ... + c(s) - c(j) + v < 1, as the windows always did;
// such a slot reaches the chain only through a rule of s, which judges it again.
Outcome CheckC(const ModelState& m, int j, double v);
// One value for every c in use: v > 0, and v added s times must stay below 1.
Outcome CheckEveryC(const ModelState& m, double v);
// A single d: 0 < v < 1.
Outcome CheckD(double v);
// One value for every d in use: 0 < v < 1.
Outcome CheckEveryD(double v);
// alpha: 0 < v < 1.
Outcome CheckAlpha(double v);

// The coefficients of an s-band chain as a whole: s a whole number from 1 to 50, every c(1..s) at
// least 0 and their CoefficientSum below 1, every d(1..s) strictly between 0 and 1. The reason
// names the first input that breaks the rule with its value ("d(21) = 0 is not between 0 and 1").
Outcome CheckCoefficients(const CoefficientTable& c, const CoefficientTable& d, int s);

// The inputs a run file restores, as the load judges them: the coefficients as above, alpha by
// its rule, and the alpha function within [0, 1] (drawn, or copied from alpha). The reason names the
// first input that breaks its rule, with its value.
Outcome CheckRunInputs(int s, const CoefficientTable& c, const CoefficientTable& d, double alpha,
                       const AlphaFunction& alphaN);
Outcome CheckRunInputs(const ModelState& m);

// Every number a run file records (KK, mu, sigma, the coefficients in use, alpha, the alpha
// function and the start price) must be finite to be read back as a number. A refusal says so in
// both texts; no window has a warning for it, as no box yields such a number.
Outcome CheckFiniteInputs(const ModelState& m);

// The initial price as scripts give it (the batch tool's --initial): from 0 to KK. Below 0 a path
// leaves the maps' domain, and far above KK it never moves; the windows, which take any start
// whose arithmetic stays finite, warn instead (StartAboveRangeWarning). A refusal says why in both
// texts.
Outcome CheckStartWithinRange(const ModelState& m, double v);

// The initial price of a path. Any price may start one, inside the price range or far beyond it
// (beyond it the path keeps its price), as long as the arithmetic of the path and of the saved
// prices stays finite: its start point (v + 0.0001)/KK, the price KK * x drawn from it and the
// cents KK * (x * 100) written to the run file. Refused with "Problem with initial value  !!!".
Outcome CheckInitialValue(const ModelState& m, double v);

// A start whose point (v + 0.0001)/KK lies above 1 is kept as it is, but no map moves it: the path
// stays at its start price for ever. This happens for a start at KK or just below it, for the
// default start KK/2 when KK is below 0.0002, and for every start when KK is below 0.0001. The warning for the start v, or an empty text when its
// point lies within the maps' interval: a success, with the warning as its note when there is
// one. The short reason is the window's; the reason says why.
Outcome StartAboveRangeWarning(const ModelState& m, double v);

// What scripts give besides the model's inputs: the batch tool's arguments and the Python module's.
// These rules have no window warning: a refusal's two texts are the same. A caller names what the
// value was given for ("path: ", "--seed 1.5: ") before the reason.

// The most steps a path, a density, a save, a fit or a question about the chain takes: large
// enough for any real study, small enough that a run ends in hours, not years.
inline constexpr double kMostSteps = 1e12;

// A number of steps: a whole number from `least` to kMostSteps. `count` is the value given (none
// when it is no finite number) and `given` its text as the caller shows it ("the number of steps
// must be a whole number from 0 to 1e12, not '2.5'").
Outcome CheckSteps(std::optional<double> count, int least, std::string_view given);
// The steps of a fit, after the rule above: the distances of no counts at all measure nothing.
Outcome CheckFitSteps(std::uint64_t steps);

// The most independent chains a long count takes: far more than there are cores on any machine,
// few enough that their random states stay small beside the model; and the most threads it starts.
inline constexpr int kMostChains = 65536;
inline constexpr int kMostThreads = 1024;

// The independent chains of a long count (maps/independent_chains.h): a whole number from 1 to
// kMostChains. `count` is the value given (none when it is no finite number).
Outcome CheckChains(std::optional<double> count, std::string_view given);
// The threads of a long count: a whole number from 1 to kMostThreads.
Outcome CheckThreads(std::optional<double> count, std::string_view given);

// A seed of the random sequence, in decimal digits: a whole number from 0 to 2^64 - 1.
Outcome CheckSeed(std::string_view digits);
// The seed that accepted digits stand for.
std::uint64_t SeedOf(std::string_view digits);

// The initial price as scripts give it must first be a number (none when it is no finite one);
// CheckStartWithinRange then judges it against the model's KK.
Outcome CheckStartIsNumber(std::optional<double> price);

// A point at which the maps are evaluated: a number from 0 to 1 (none when it is no finite number;
// `given` is its text as the caller shows it).
Outcome CheckMapPoint(std::optional<double> x, std::string_view given);
// An end of the interval of the map graphs: a number from 0 to 1, as a map point.
Outcome CheckMapIntervalEnd(std::optional<double> x);

// A file name: not empty, and without a NUL character (no system call takes one).
Outcome CheckFileName(std::string_view name);
// The name of a column of a price series: not empty.
Outcome CheckColumnName(std::string_view name);

}  // namespace pricemaps
