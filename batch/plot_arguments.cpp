/*
 * Turns the words after the plot command into a FigureRequest, or into one error message and no
 * request. A first pass sorts the words into options and positional arguments, so options may
 * stand anywhere among them. Only then are the kind, the number of arguments, the steps and the
 * file name checked, in that order. Options that suit a single figure are checked last, when the
 * kind is known.
 */
#include "batch/plot_arguments.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "batch/command_line.h"
#if PRICEMAPS_FIGURES
#include "plots/figure_description.h"
#endif
#include "maps/step_count.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

struct KindName {
  std::string name;
  bool takesSteps;
};

// The figures the tool draws: those of the program's table.
std::vector<KindName> Kinds() {
  // Stays empty without PRICEMAPS_FIGURES, which ParsePlotArguments reports as a build without
  // plots.
  std::vector<KindName> kinds;
#if PRICEMAPS_FIGURES
  for (const plots::FigureDescription& figure : plots::FigureDescriptions()) {
    kinds.push_back({std::string(figure.name), figure.takesSteps});
  }
#endif
  return kinds;
}

// "plot KIND FILE, KIND one of target, maps, path N, ..."
std::string Usage() {
  std::string usage = "plot KIND FILE, KIND one of ";
  const std::vector<KindName> kinds = Kinds();
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    usage += (k == 0 ? "" : ", ") + kinds[k].name + (kinds[k].takesSteps ? " N" : "");
  }
  return usage;
}

// Each number must fill its whole side of the first 'x'. "800x600" gives 800 and 600; "800x600x2"
// fails because the second number stops before the end, and "800x" because there are no digits to
// read. On failure width or height may already be overwritten, so the caller must drop them.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto w = std::from_chars(begin, begin + x, width);
  const auto h = std::from_chars(begin + x + 1, end, height);
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
         width >= 1 && width <= kLargestFigureSide && height >= 1 && height <= kLargestFigureSide;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool HasFigureExtension(std::string_view file) {
  // The directories are cut off first, so that a dot in one of them is not taken for the
  // extension: "out.png/figure" leaves "figure" and gives false.
  const std::size_t slash = file.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = Lower(name.substr(dot + 1));
  return extension == "png" || extension == "svg" || extension == "pdf";
}

std::optional<FigureRequest> ParsePlotArguments(const std::vector<std::string>& args,
                                                std::string& error) {
  FigureRequest request;
  std::vector<std::string> positional;
  bool sawRange = false, sawMaps = false, sawCoefficient = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // Only two leading dashes make an option; a word such as "-5" counts as positional.
    if (arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
      positional.push_back(arg);
      continue;
    }
    // Both "--size 800x600" and "--size=800x600", as the options before the command.
    const std::size_t equals = arg.find('=');
    const std::string option = arg.substr(0, equals);
    if (option != "--size" && option != "--min-x" && option != "--max-x" && option != "--maps" &&
        option != "--coefficients") {
      error = "plot: unknown option '" + option + "'";
      return std::nullopt;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (k + 1 < args.size()) {
      // The next word is taken as the value whatever it looks like, and skipped by the loop: in
      // "--size --maps" the size is "--maps", which ParseSize refuses.
      value = args[++k];
    } else {
      error = "plot: " + option + ": missing value";
      return std::nullopt;
    }
    if (option == "--size") {
      if (!ParseSize(value, request.width, request.height)) {
        error = "plot: --size " + value + ": the size must be WIDTHxHEIGHT, each from 1 to " +
                std::to_string(kLargestFigureSide);
        return std::nullopt;
      }
    } else if (option == "--min-x" || option == "--max-x") {
      const std::optional<double> x = ParseDecimalNumber(value);
      if (!x || !(*x >= 0 && *x <= 1)) {
        error = "plot: " + option + " " + value + ": x must be a number from 0 to 1";
        return std::nullopt;
      }
      (option == "--min-x" ? request.minX : request.maxX) = *x;
      sawRange = true;
    } else if (option == "--maps") {
      if (value == "both") {
        request.maps = "Both";
      } else if (value == "up") {
        request.maps = "Up";
      } else if (value == "down") {
        request.maps = "Down";
      } else {
        error = "plot: --maps " + value + ": one of both, up, down";
        return std::nullopt;
      }
      sawMaps = true;
    } else {
      if (value != "c" && value != "d") {
        error = "plot: --coefficients " + value + ": one of c, d";
        return std::nullopt;
      }
      request.coefficient = value[0];
      sawCoefficient = true;
    }
  }

  if (Kinds().empty()) {
    error = "plot: this pricemaps-batch was built without the windows' plots";
    return std::nullopt;
  }
  if (positional.empty()) {
    error = "plot: missing argument (usage: " + Usage() + ")";
    return std::nullopt;
  }
  const std::vector<KindName> kinds = Kinds();
  // Points into kinds, which must therefore live as long as it is used.
  const KindName* kind = nullptr;
  for (const KindName& k : kinds) {
    if (positional[0] == k.name) kind = &k;
  }
  if (kind == nullptr) {
    error = "plot: unknown kind '" + positional[0] + "' (usage: " + Usage() + ")";
    return std::nullopt;
  }
  request.kind = kind->name;
  request.walksFromStart = kind->takesSteps;
  // KIND, N and FILE, or KIND and FILE. Once the count is right, positional[1] is the steps for a
  // kind that takes them, and the last argument is the file.
  const std::size_t wanted = kind->takesSteps ? 3 : 2;
  if (positional.size() != wanted) {
    error = "plot " + kind->name + ": " +
            (positional.size() < wanted ? "missing argument" : "too many arguments") +
            " (usage: plot " + kind->name + (kind->takesSteps ? " N" : "") + " FILE)";
    return std::nullopt;
  }
  if (kind->takesSteps) {
    const std::optional<double> steps = ParseDecimalNumber(positional[1]);
    // Negative, fractional and too large values are refused before WholeSteps converts the number;
    // 2.5 fails because its floor is 2.
    if (!steps || *steps < 0 || *steps != std::floor(*steps) || *steps > kMostSteps) {
      error = "plot " + kind->name + ": the number of steps must be a whole number from 0 to 1e12, not '" + positional[1] + "'";
      return std::nullopt;
    }
    request.steps = WholeSteps(*steps);
  }
  request.file = positional.back();
  if (request.file.empty()) {
    error = "plot: the file name is empty";
    return std::nullopt;
  }
  if (!HasFigureExtension(request.file)) {
    error = "plot: " + request.file + ": the name must end in .png, .svg or .pdf";
    return std::nullopt;
  }
  // The flags are needed because the values cannot tell: "--min-x 0" leaves minX at its default,
  // yet it is still refused for another figure.
  if ((sawRange || sawMaps) && request.kind != "maps") {
    error = "plot: --min-x, --max-x and --maps belong to the maps plot";
    return std::nullopt;
  }
  if (sawCoefficient && request.kind != "coefficients") {
    error = "plot: --coefficients belongs to the coefficients plot";
    return std::nullopt;
  }
  // Compared only after all options are read, so their order does not matter. A bound given alone
  // meets the default of the other: "--min-x 1" is refused, as 1 is not below the default maximum
  // of 1.
  if (!(request.minX < request.maxX)) {
    error = "plot: --min-x must be below --max-x";
    return std::nullopt;
  }
  return request;
}

}  // namespace pricemaps::batch
