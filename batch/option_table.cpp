/*
 * Turns the text of command-line options into fields of a CommandLine, through a table that pairs
 * each option's name with the function that reads its value. FindOption looks an entry up, and its
 * `read` function then checks the text and stores the result, or throws a UsageError worded by
 * RefusedValue or built on the spot. --load, --set, --initial and --seed append to line.options,
 * so their order survives, while a reader that fills a plain field replaces what an earlier use of
 * the option left there. The passage options also consult line.given, because they exclude one
 * another. The table is built on first use and is constant from then on.
 */
#include "batch/option_table.h"

#include <charconv>
#include <cmath>

#include "analysis/dynamics_bootstrap.h"
#include <initializer_list>

#include "analysis/question_refusals.h"
#include "model/decimal_text.h"
#include "model/input_rules.h"
#if PRICEMAPS_FIGURES
#include "plots/figure_theme.h"
#endif

namespace pricemaps::batch {
namespace {

using Value = const std::string&;

// The value's outcome by a rule of model/input_rules.h, refused with its words.
void Require(const Outcome& outcome, std::string_view name, std::string_view value) {
  // Throwing, rather than returning a result, is what lets the readers below use their value
  // straight after the call: ReadInitial dereferences its optional on the next line.
  if (!outcome) throw RefusedValue(name, value, outcome.reason);
}

// Reads "800x600" as two whole numbers of pixels. It may have written to `width` or `height` even
// when it returns false, so the caller must not use them then.
bool ReadSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  // Without an 'x', or with nothing before it, there is no width to read.
  if (x == std::string::npos || x == 0) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto w = std::from_chars(begin, begin + x, width);
  const auto h = std::from_chars(begin + x + 1, end, height);
  // Both numbers must use up their whole part of the text. "800x600x2" fails because the second
  // number stops at the second 'x', not at `end`; "800x" fails because no digit follows; "0x5"
  // parses but falls below 1.
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end && width >= 1 &&
         width <= kLargestFigureSide && height >= 1 && height <= kLargestFigureSide;
}

// The options of the whole tool, which the model takes in the order given.
void ReadLoad(std::string_view name, Value value, CommandLine& line) {
  Require(CheckFileName(value), name, value);
  line.options.emplace_back(LoadFile{value});
}

// No model is at hand here, so the setting is only queued in its place among the other options.
void ReadSet(std::string_view, Value value, CommandLine& line) {
  std::string error;  // starts with NAME=VALUE
  const std::optional<NamedSetting> setting = ParseNamedSetting(value, error);
  // Thrown directly instead of through RefusedValue, which would put the value into the message a
  // second time.
  if (!setting) throw UsageError{"--set " + error};
  line.options.emplace_back(SetValue{*setting});
}

// Keeps the text as typed beside the number.
void ReadInitial(std::string_view name, Value value, CommandLine& line) {
  const std::optional<double> price = ParseDecimalNumber(value);
  Require(CheckStartIsNumber(price), name, value);
  line.options.emplace_back(InitialPrice{*price, value});
}

void ReadSeed(std::string_view name, Value value, CommandLine& line) {
  Require(CheckSeed(value), name, value);
  line.options.emplace_back(Reseed{SeedOf(value)});
}

// "6x4in", "3.5x2.25in": inches, each a number above 0.
bool ReadInches(const std::string& text, double& width, double& height) {
  // The shortest text let through has one character before "in"; "in" alone stops here.
  if (text.size() < 3 || text.compare(text.size() - 2, 2, "in") != 0) return false;
  const std::string sizes = text.substr(0, text.size() - 2);
  const std::size_t x = sizes.find('x');
  if (x == std::string::npos) return false;
  const std::optional<double> w = ParseDecimalNumber(sizes.substr(0, x));
  const std::optional<double> h = ParseDecimalNumber(sizes.substr(x + 1));
  // The negated comparisons also refuse a NaN, which `<= 0` would let pass. The outputs are
  // written only after this test, so a failed reading leaves the figure's inches as they were.
  if (!w || !h || !(*w > 0) || !(*h > 0)) return false;
  width = *w;
  height = *h;
  return true;
}

// The plot command's. A size in inches becomes pixels once the resolution is known
// (ReadPlotWords).
void ReadFigureSize(std::string_view name, Value value, CommandLine& line) {
  // Inches are tried first, and the pixel fields are then left alone. For "6x4in" the suffix is
  // cut off, "6x4" is split at the 'x', and 6 and 4 are stored.
  FigureRequest& figure = line.command.figure;
  if (ReadInches(value, figure.widthInches, figure.heightInches)) return;
  // The text is meant as inches but did not read as such, for example "6x0in". Without this test
  // it would fall through to ReadSize and be refused with the words for pixels.
  if (value.size() >= 2 && value.compare(value.size() - 2, 2, "in") == 0) {
    throw RefusedValue(name, value, "a size in inches must be WIDTHxHEIGHTin, each a number above 0");
  }
  // Clears the inches of an earlier --size, so that after "--size 6x4in --size 800x600" only the
  // pixels remain.
  figure.widthInches = figure.heightInches = 0;
  if (!ReadSize(value, figure.width, figure.height)) {
    throw RefusedValue(name, value, "the size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestFigureSide));
  }
}

void ReadTheme(std::string_view name, Value value, CommandLine& line) {
#if PRICEMAPS_FIGURES
  // Only a build with figures has the list of themes to check against; without it the name is
  // stored as given.
  if (plots::ThemeNamed(value) == nullptr) throw RefusedValue(name, value, "one of window, paper");
#endif
  line.command.figure.theme = value;
}

void ReadXAxis(std::string_view name, Value value, CommandLine& line) {
  if (value != "price" && value != "cell") throw RefusedValue(name, value, "one of price, cell");
  line.command.figure.xInPrice = value == "price";
}

void ReadDotsPerInch(std::string_view name, Value value, CommandLine& line) {
  const std::optional<double> dpi = ParseDecimalNumber(value);
  // Testing for being inside the range, then negating, refuses a NaN along with text that is no
  // number.
  if (!dpi || !(*dpi >= kLeastDotsPerInch && *dpi <= kMostDotsPerInch)) {
    throw RefusedValue(name, value, "the resolution must be a number of dots per inch from " +
                                        ShortestNumberText(kLeastDotsPerInch) + " to " +
                                        ShortestNumberText(kMostDotsPerInch));
  }
  line.command.figure.dotsPerInch = *dpi;
}

// --font-size and --line-width.
void ReadPoints(std::string_view name, Value value, CommandLine& line) {
  // One reader serves both options, and the name decides two things: the upper limit here and the
  // field written at the end.
  const bool text = name == "--font-size";
  const double most = text ? kMostTextPoints : kMostLinePoints;
  const std::optional<double> points = ParseDecimalNumber(value);
  if (!points || !(*points > 0 && *points <= most)) {
    throw RefusedValue(name, value, "a number of points above 0, up to " + ShortestNumberText(most));
  }
  (text ? line.command.figure.textPoints : line.command.figure.linePoints) = *points;
}

void ReadIntervalEnd(std::string_view name, Value value, CommandLine& line) {
  const std::optional<double> x = ParseDecimalNumber(value);
  // The rule receives the optional itself, so text that is no number is its to refuse; the
  // dereference below depends on that.
  Require(CheckMapIntervalEnd(x), name, value);
  (name == "--min-x" ? line.command.figure.minX : line.command.figure.maxX) = *x;
}

void ReadMapsShown(std::string_view name, Value value, CommandLine& line) {
  // As the map graphs window names its choice.
  const char* shown = value == "both" ? "Both" : value == "up" ? "Up" : value == "down" ? "Down" : nullptr;
  if (shown == nullptr) throw RefusedValue(name, value, "one of both, up, down");
  line.command.figure.maps = shown;
}

void ReadCoefficientPlot(std::string_view name, Value value, CommandLine& line) {
  if (value != "c" && value != "d") throw RefusedValue(name, value, "one of c, d");
  // The comparison above admits only one-character texts, so the first character is the whole
  // value.
  line.command.figure.coefficient = value[0];
}

// The long counts' (density, fit, plot density).
void ReadChains(std::string_view name, Value value, CommandLine& line) {
  // The rule sees both the parsed number and the text. Only after it has passed may the number be
  // dereferenced and narrowed to int.
  Require(CheckChains(ParseDecimalNumber(value), value), name, value);
  line.command.chains = static_cast<int>(*ParseDecimalNumber(value));
}

void ReadThreads(std::string_view name, Value value, CommandLine& line) {
  Require(CheckThreads(ParseDecimalNumber(value), value), name, value);
  line.command.threads = static_cast<int>(*ParseDecimalNumber(value));
}

// The analysis commands'.
void ReadColumn(std::string_view name, Value value, CommandLine& line) {
  Require(CheckColumnName(value), name, value);
  line.command.analysis.column = value;
  // Stored twice because --column belongs to plot as well as to the analysis commands, and plot's
  // request is a separate structure.
  line.command.figure.seriesColumn = value;
}

// calibrate --dynamics'.
void ReadShape(std::string_view name, Value value, CommandLine& line) {
  if (value != "constant" && value != "free") throw RefusedValue(name, value, "one of constant, free");
  line.command.analysis.freeShape = value == "free";
  // Recorded apart from `dynamics`, which the --dynamics entry sets. Both facts are thus known
  // after reading, whichever of the options came first.
  line.command.analysis.dynamicsOptionGiven = true;
}

void ReadBandHalfWidth(std::string_view name, Value value, CommandLine& line) {
  line.command.analysis.dynamicsOptionGiven = true;
  if (value == "auto") {
    // Zero stands for "auto". It cannot be confused with a typed number, since the check below
    // refuses anything under 1.
    line.command.analysis.s = 0;
    return;
  }
  const std::optional<double> s = ParseDecimalNumber(value);
  // The comparison with floor refuses fractions such as 2.5, and a NaN too, as it is unequal to
  // itself.
  if (!s || *s != std::floor(*s) || *s < 1 || *s > kMaxS) {
    throw RefusedValue(name, value, "a whole number from 1 to 50, or auto");
  }
  line.command.analysis.s = static_cast<int>(*s);
}

void ReadBootstrap(std::string_view name, Value value, CommandLine& line) {
  const std::optional<double> b = ParseDecimalNumber(value);
  if (!b || *b != std::floor(*b) || *b < 1 || *b > analysis::kMostBootstrapReplicates) {
    throw RefusedValue(name, value, "a whole number of replicates from 1 to " + std::to_string(analysis::kMostBootstrapReplicates));
  }
  // The whole-number and range checks come before this cast, which would otherwise cut off a
  // fraction silently.
  line.command.analysis.bootstrap = static_cast<int>(*b);
  line.command.analysis.dynamicsOptionGiven = true;
}

void ReadSaveFile(std::string_view name, Value value, CommandLine& line) {
  Require(CheckFileName(value), name, value);
  line.command.analysis.saveFile = value;
  line.command.analysis.dynamicsOptionGiven = true;
}

void ReadFrom(std::string_view name, Value value, CommandLine& line) {
  if (value != "all") throw RefusedValue(name, value, "the only choice is 'all'");
  line.command.analysis.fromAll = true;
}

// A whole number from `least` to `most`.
std::uint64_t WholeNumber(std::string_view name, Value value, double least, double most) {
  const std::optional<double> count = ParseDecimalNumber(value);
  // The range must hold before the cast, because converting a double that does not fit the integer
  // type is undefined. Infinity equals its own floor, so it is the range that stops it, while 2.5
  // is stopped by the floor.
  if (!count || !(*count >= least && *count <= most) || *count != std::floor(*count)) {
    throw RefusedValue(name, value,
                       "a whole number from " + std::to_string(static_cast<std::uint64_t>(least)) + " to " +
                           std::to_string(static_cast<std::uint64_t>(most)));
  }
  return static_cast<std::uint64_t>(*count);
}

// The passage's: one question of the passage law at most.
void RequireNoneOf(std::string_view name, CommandLine& line, std::initializer_list<std::string_view> others) {
  // `others` may contain `name` itself, which is skipped, so callers can pass the same full list.
  // With --law already in line.given, --by is refused as "--by: not with --law: give one of --law,
  // --by, --quantiles".
  for (std::string_view other : others) {
    if (other != name && line.given.count(other) != 0) {
      throw UsageError{std::string(name) + ": not with " + std::string(other) + ": give one of " +
                       [&] {
                         std::string all;
                         for (std::string_view o : others) all.append(all.empty() ? "" : ", ").append(o);
                         return all;
                       }()};
    }
  }
}

void ReadPassageSteps(std::string_view name, Value value, CommandLine& line) {
  RequireNoneOf(name, line, {"--law", "--by", "--quantiles"});
  AnalysisRequest& request = line.command.analysis;
  // Both options share passageSteps, and passageAsk tells which question the number belongs to.
  // They differ in their limits: --law has its own maximum, --by goes by the general rule for
  // steps.
  if (name == "--law") {
    request.passageSteps = WholeNumber(name, value, 1, static_cast<double>(analysis::kMostLawSteps));
    request.passageAsk = PassageAsk::Law;
  } else {
    const std::optional<double> count = ParseDecimalNumber(value);
    Require(CheckSteps(count, 1, value), name, value);
    request.passageSteps = static_cast<std::uint64_t>(*count);
    request.passageAsk = PassageAsk::By;
  }
}

void ReadQuantiles(std::string_view name, Value value, CommandLine& line) {
  RequireNoneOf(name, line, {"--law", "--by", "--quantiles"});
  AnalysisRequest& request = line.command.analysis;
  request.passageAsk = PassageAsk::Quantiles;
  std::size_t at = 0;
  // For "0.1,0.5" the first comma is at 3, giving "0.1"; reading resumes at 4, finds no comma and
  // takes "0.5" as the last level. A trailing comma leaves `at` equal to the length, where substr
  // is still valid and yields an empty level.
  for (;;) {
    const std::size_t comma = value.find(',', at);
    const std::string level = value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // Its range is the question's rule (analysis/questions/passage_law_questions.h).
    request.levels.push_back(ParseDecimalNumber(level).value_or(NAN));
    // Pushed together with the number, so both lists share their indexes and a level that became
    // NAN can still be quoted as typed.
    request.levelTexts.push_back(level);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
}


// Names for the third column of the table, where a bare true or false would say little.
constexpr bool kValue = true;
constexpr bool kFlag = false;

}  // namespace

// Entries are aggregates, so their parts follow the order of OptionRule's fields. The lambdas must
// capture nothing, or they would not convert to its function pointer. As a static local, the table
// outlives its callers' use of it, and pointers from FindOption stay valid.
const std::vector<OptionRule>& OptionTable() {
  static const std::vector<OptionRule> table = {
      {"--load", "", kValue, {}, ReadLoad},
      {"--set", "", kValue, {}, ReadSet},
      {"--initial", "", kValue, {}, ReadInitial},
      {"--seed", "", kValue, {}, ReadSeed},
      {"--progress", "", kFlag, {}, [](std::string_view, Value, CommandLine& line) { line.progress = ProgressMode::Forced; }},
      {"--quiet", "", kFlag, {}, [](std::string_view, Value, CommandLine& line) { line.progress = ProgressMode::Quiet; }},
      {"--help", "-h", kFlag, {}, [](std::string_view, Value, CommandLine& line) { line.help = true; }},
      {"--version", "", kFlag, {}, [](std::string_view, Value, CommandLine& line) { line.version = true; }},

      {"--size", "", kValue, {"plot"}, ReadFigureSize},
      {"--min-x", "", kValue, {"plot"}, ReadIntervalEnd},
      {"--max-x", "", kValue, {"plot"}, ReadIntervalEnd},
      {"--maps", "", kValue, {"plot"}, ReadMapsShown},
      {"--coefficients", "", kValue, {"plot"}, ReadCoefficientPlot},
      {"--axes", "", kFlag, {"plot"}, [](std::string_view, Value, CommandLine& line) { line.command.figure.axes = true; }},
      {"--title", "", kValue, {"plot"}, [](std::string_view, Value value, CommandLine& line) { line.command.figure.title = value; }},
      {"--theme", "", kValue, {"plot"}, ReadTheme},
      {"--x", "", kValue, {"plot"}, ReadXAxis},
      {"--dpi", "", kValue, {"plot"}, ReadDotsPerInch},
      {"--font-size", "", kValue, {"plot"}, ReadPoints},
      {"--line-width", "", kValue, {"plot"}, ReadPoints},

      {"--chains", "", kValue, {"density", "fit", "plot"}, ReadChains},
      {"--threads", "", kValue, {"density", "fit", "plot", "calibrate", "nstep", "mixing", "passage"}, ReadThreads},

      {"--column", "", kValue, {"estimate", "calibrate", "likelihood", "assess", "plot"}, ReadColumn},
      {"--dynamics", "", kFlag, {"calibrate"}, [](std::string_view, Value, CommandLine& line) { line.command.analysis.dynamics = true; }},
      {"--shape", "", kValue, {"calibrate"}, ReadShape},
      {"--s", "", kValue, {"calibrate"}, ReadBandHalfWidth},
      {"--bootstrap", "", kValue, {"calibrate"}, ReadBootstrap},
      {"--save", "", kValue, {"calibrate"}, ReadSaveFile},
      {"--skip-missing", "", kFlag, {"estimate", "calibrate", "likelihood", "assess", "plot"}, [](std::string_view, Value, CommandLine& line) {
        // Set in both requests, as with --column, since plot reads a series too.
        line.command.analysis.skipMissing = true;
        line.command.figure.seriesSkipMissing = true;
      }},
      {"--series", "", kValue, {"plot"}, [](std::string_view name, Value value, CommandLine& line) {
        Require(CheckFileName(value), name, value);
        line.command.figure.seriesFile = value;
      }},
      {"--counts", "", kFlag, {"estimate"}, [](std::string_view, Value, CommandLine& line) { line.command.analysis.counts = true; }},
      {"--from", "", kValue, {"mixing"}, ReadFrom},
      {"--exact", "", kFlag, {"target"}, [](std::string_view, Value, CommandLine& line) { line.command.exact = true; }},
      {"--below", "", kFlag, {"passage"}, [](std::string_view, Value, CommandLine& line) { line.command.analysis.below = true; }},
      {"--above", "", kFlag, {"passage"}, [](std::string_view, Value, CommandLine& line) { line.command.analysis.above = true; }},
      {"--chain", "", kValue, {"passage", "hitting", "nstep", "mixing", "stationary", "classes"},
       [](std::string_view name, Value value, CommandLine& line) {
         Require(CheckFileName(value), name, value);
         line.command.analysis.chainFile = value;
       }},
      {"--law", "", kValue, {"passage"}, ReadPassageSteps},
      {"--by", "", kValue, {"passage"}, ReadPassageSteps},
      {"--quantiles", "", kValue, {"passage"}, ReadQuantiles},
      {"--parts", "", kValue, {"assess"},
       [](std::string_view name, Value value, CommandLine& line) {
         // The upper limit of a million fits an int, so the cast keeps the value.
         line.command.analysis.parts = static_cast<int>(WholeNumber(name, value, 2, 1e6));
       }},
      {"--simulate", "", kValue, {"assess"},
       [](std::string_view name, Value value, CommandLine& line) {
         line.command.analysis.simulations = WholeNumber(name, value, 1, 1e6);
       }},
  };
  return table;
}

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& option : OptionTable()) {
    // The test for an empty short name matters: without it an empty `name` would match the first
    // entry that has none, --load.
    if (option.name == name || (!option.shortName.empty() && option.shortName == name)) return &option;
  }
  return nullptr;
}

// Expects an option with at least one owner; an option of the whole tool has no command to name.
std::string OwnersText(const OptionRule& option) {
  std::string text = "the ";
  const std::size_t count = option.owners.size();
  for (std::size_t k = 0; k < count; ++k) {
    // The first name is tested before the last, so a single owner gets no " and ". Three owners
    // give "the density, fit and plot commands".
    text += k == 0 ? "" : k + 1 == count ? " and " : ", ";
    text += option.owners[k];
  }
  return text + (count == 1 ? " command" : " commands");
}

// Returns the error and leaves the throwing to the caller. For example, --maps with "left" gives
// "--maps left: one of both, up, down", and with an empty value "--maps: one of both, up, down".
UsageError RefusedValue(std::string_view name, std::string_view value, std::string_view reason) {
  std::string message(name);
  if (!value.empty()) message.append(" ").append(value);
  return UsageError{message.append(": ").append(reason)};
}

}  // namespace pricemaps::batch
