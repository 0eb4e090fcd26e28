#pragma once
// The arguments of the module's calls, read by the rules of model/input_rules.h that the batch
// tool's command line reads its arguments by, so that a value refused there is refused here with
// the same words. A refusal names the Python argument as a call writes it, "initial=25: the price
// must lie from 0 to KK (20)": TypeError for a value of a type the argument never takes (a str or
// None where a number is asked), ValueError for a value of its type that its rule refuses.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/model_state.h"

namespace pricemaps::python {

// "keyword=VALUE: reason", raised as TypeError when `value` is no number (IsNumber), else as
// ValueError.
[[noreturn]] void RefuseNumberArgument(const char* keyword, pybind11::handle value, const std::string& reason);

// A file name as the system sees it: a str or an os.PathLike (encoded as os.fsencode does) or
// bytes. An empty name is refused with ValueError naming the argument `keyword`.
std::string FileName(const char* keyword, pybind11::handle path);

// A number of steps given as the argument `keyword`: a whole number from `least` to 1e12 (an int,
// or a float such as 1e10 that is whole). Otherwise "n=2.5: the number of steps must be ...".
std::uint64_t Steps(const char* keyword, pybind11::handle steps, int least = 0);
// The steps n of a fit: as above, and at least 1 ("n=0: the number of steps must be at least 1"),
// as pricemaps-batch fit takes them.
std::uint64_t FitSteps(pybind11::handle steps);

// The independent chains of a count, the argument chains: a whole number from 1 to 65536 ("chains=0:
// the number of chains must be ..."), as --chains takes them.
int Chains(pybind11::handle chains);
// The threads they run on, the argument threads: None for the default (every core; one inside a
// task of a sweep), else a whole number from 1 to 1024, as --threads takes them.
int Threads(pybind11::handle threads);

// True for a Python number: an int, a float or what has __float__, but not a bool nor a str.
bool IsNumber(pybind11::handle value);
// The value of a Python number (not a bool nor a str) when it is finite.
std::optional<double> FiniteNumber(pybind11::handle value);
// A value as a message names it: a float in its shortest exact form, anything else as str() has it.
std::string ValueText(pybind11::handle value);

// The price a run starts from, the argument initial: KK/2 for None, otherwise a number from 0 to KK.
double InitialPrice(const ModelState& m, pybind11::handle initial);

// A seed of the random sequence, the argument seed: an int from 0 to 2^64 - 1 (TypeError for a
// float, a str or a bool, as for any whole-number argument of Python's).
std::uint64_t Seed(pybind11::handle seed);

// The text of a setting's value, as it would be typed after --set NAME=: a str as it stands, a
// finite number in its shortest exact form (so that it reads back to the same double), anything
// else as str() gives it (and is then refused as no finite decimal number).
std::string SettingText(pybind11::handle value);

// Applies the keyword setting name=value by the rule of --set NAME=VALUE: a value that is neither a
// number nor a str raises TypeError, one that the rule refuses ValueError, both with the rule's
// words after the setting ("s=0: s must be a whole number from 1 to 50").
void ApplyKeywordSetting(ModelState& m, const std::string& name, pybind11::handle value);

// Builds the target law as the batch tool does before any command; a law it refuses raises
// ValueError "the target law cannot be built: ...".
void BuildUsableLaw(ModelState& m);

// A point of [0, 1] at which the maps are evaluated, one of the argument points.
double MapPoint(double x);

}  // namespace pricemaps::python
