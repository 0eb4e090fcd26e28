/*
 * Turns the words after "plot" into a FigureRequest that the options have already partly filled,
 * and throws UsageError at the first rule broken. The kind is looked up first, since it decides
 * how many words are wanted and whether a step count stands before the file name. Then come the
 * file's extension, the options that belong to other figures, and the size in inches, which
 * becomes pixels. The request is filled along the way, so after a throw it may be half written.
 */
#include "batch/plot_arguments.h"

#include <cctype>
#include <cmath>

#include "batch/command_line.h"
#include "batch/tool_messages.h"
#include "model/decimal_text.h"
#if PRICEMAPS_FIGURES
#include "plots/figure_description.h"
#endif

namespace pricemaps::batch {
namespace {

struct KindName {
  std::string name;
  bool takesSteps;
};

// The figures the tool draws: those of the program's table.
std::vector<KindName> Kinds() {
  // Stays empty in a build without PRICEMAPS_FIGURES, which ReadPlotWords reports as its own error
  // before it looks at the words.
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

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters: std::tolower is undefined for the negative values that a
  // signed char gives for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool HasFigureExtension(std::string_view file) {
  // The directory part is cut off first, so that "out.png/figure" has no extension although a dot
  // stands in its path.
  const std::size_t slash = file.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = Lower(name.substr(dot + 1));
  return extension == "png" || extension == "svg" || extension == "pdf";
}

void ReadPlotWords(const std::vector<std::string>& words, const std::set<std::string_view>& given,
                   FigureRequest& request) {
  const std::vector<KindName> kinds = Kinds();
  if (kinds.empty()) throw UsageError{"plot: this pricemaps-batch was built without the windows' plots"};
  if (words.empty()) throw UsageError{"plot: missing argument (usage: " + Usage() + ")"};
  // Points into `kinds`, which must therefore stay alive and unchanged until the end of the
  // function.
  const KindName* kind = nullptr;
  for (const KindName& k : kinds) {
    if (words[0] == k.name) kind = &k;
  }
  if (kind == nullptr) throw UsageError{"plot: unknown kind '" + words[0] + "' (usage: " + Usage() + ")"};
  request.kind = kind->name;
  request.walksFromStart = kind->takesSteps;
  const std::string command = "plot " + kind->name;
  // The kind itself counts as a word: "target a.png" is two, "path 500 a.png" three.
  const std::size_t wanted = kind->takesSteps ? 3 : 2;
  ExpectWords(command, words, wanted, wanted, command + (kind->takesSteps ? " N" : "") + " FILE");
  if (kind->takesSteps) request.steps = StepsWord(command, words[1]);
  request.file = FileNameWord("plot", words.back());
  if (!HasFigureExtension(request.file)) {
    throw UsageError{"plot: " + request.file + ": the name must end in .png, .svg or .pdf"};
  }
  // Asks `given` rather than the values, because an option given with its default value, as
  // --min-x 0, looks the same in the request as one left out.
  if ((given.count("--min-x") || given.count("--max-x") || given.count("--maps")) && request.kind != "maps") {
    throw UsageError{"plot: --min-x, --max-x and --maps belong to the maps plot"};
  }
  if (given.count("--coefficients") && request.kind != "coefficients") {
    throw UsageError{"plot: --coefficients belongs to the coefficients plot"};
  }
  if ((given.count("--chains") || given.count("--threads")) && request.kind != "density") {
    throw UsageError{"plot: --chains and --threads belong to the density plot"};
  }
  if (given.count("--title") && !request.axes) throw UsageError{"plot: --title belongs to a figure with --axes"};
  if ((given.count("--theme") || given.count("--x") || given.count("--font-size") || given.count("--line-width")) &&
      !request.axes) {
    throw UsageError{"plot: --theme, --x, --font-size and --line-width belong to a figure with --axes"};
  }
  // Zero inches means that no size in inches was asked for, and width and height stay as they are.
  // Otherwise 5 inches without --dpi become 480 pixels, at 96 to the inch.
  if (request.widthInches > 0) {
    const double dpi = request.dotsPerInch > 0 ? request.dotsPerInch : kDefaultFigureDotsPerInch;
    const int width = plots::PixelsOfInches(request.widthInches, dpi);
    const int height = plots::PixelsOfInches(request.heightInches, dpi);
    if (width == 0 || height == 0) {
      throw UsageError{"plot: --size " + ShortestNumberText(request.widthInches) + "x" +
                       ShortestNumberText(request.heightInches) + "in at " + ShortestNumberText(dpi) +
                       " dots per inch: the figure must be from 1 to " + std::to_string(kLargestFigureSide) +
                       " pixels each way"};
    }
    request.width = width;
    request.height = height;
  }
  // Written as a negation so that a NaN bound is refused too, as equal bounds are.
  if (!(request.minX < request.maxX)) throw UsageError{"plot: --min-x must be below --max-x"};
}

}  // namespace pricemaps::batch
