/*
 * Draws a figure of a model or a chain and hands it to Python as an object that can be saved or
 * turned into bytes. Each figure method packs its arguments into one struct, which is checked and
 * read into a request while the interpreter lock is held; the drawing then runs offscreen without
 * the lock and is wrapped for Python only if it was neither stopped nor refused. Failures met
 * while writing without the lock are carried out as text and raised once it is held again. Files
 * written from one figure take turns, since they share its plot.
 */
#include "python/figure_object.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/questions/dynamics_questions.h"
#include "model/input_rules.h"
#include "plots/asked_figure.h"
#include "plots/figure_file.h"
#include "plots/figure_theme.h"
#include "plots/offscreen_application.h"
#include "plots/plot.h"
#include "python/call_arguments.h"
#include "model/decimal_text.h"
#include "python/interrupt_check.h"
#include "python/passage_law_calls.h"
#include "python/price_series.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

using plots::AskedFigure;
using plots::DrawnFigure;
using plots::FigureFormat;

// The kinds as a message lists them: "target, maps, path, density, upprob, coefficients".
std::string KindNames() {
  std::string names;
  for (const plots::FigureDescription& figure : plots::FigureDescriptions()) {
    if (!names.empty()) names += ", ";
    names += figure.name;
  }
  return names;
}

// This throws and never returns, so the code after a failed check may count on the value having
// passed it.
[[noreturn]] void Refuse(const std::string& why) { throw py::value_error("figure: " + why); }

// A text argument that must be one of a few words.
std::string Word(const char* name, py::handle value) {
  // Only the type is checked here. The callers compare the text with their own list of words, and
  // title takes any text.
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error(std::string("figure: ") + name + " must be a str, not " +
                         py::type::of(value).attr("__name__").cast<std::string>());
  }
  return value.cast<std::string>();
}

// One side of size=(width, height): a whole number of pixels.
int Side(py::handle value) {
  // FiniteNumber gives nothing for a str, a bool, a NaN or an infinity, so these are refused with
  // the same words as a bad number. A float passes when it is whole: 640.0 is taken, 640.5 is not.
  const std::optional<double> side = FiniteNumber(value);
  if (!side || *side != static_cast<double>(static_cast<long long>(*side)) || *side < 1 ||
      *side > plots::kLargestFigureSide) {
    Refuse("size must be (width, height) in pixels, each a whole number from 1 to " +
           std::to_string(plots::kLargestFigureSide) + ", not " + py::repr(value).cast<std::string>());
  }
  return static_cast<int>(*side);
}

// The end of the maps' x-range, by the rule of --min-x and --max-x.
double IntervalEnd(const char* name, py::handle value) {
  const std::optional<double> x = FiniteNumber(value);
  // The rule is given the optional itself and has to refuse an empty one, because the return below
  // reads the value without another test.
  if (const Outcome checked = CheckMapIntervalEnd(x); !checked) {
    Refuse(std::string(name) + "=" + ValueText(value) + ": " + checked.reason);
  }
  return *x;
}

// A number of points or dots per inch within its bounds, by the rule of the plot option of the
// same meaning.
double Measure(const char* name, py::handle value, double least, bool leastIncluded, double most,
               const std::string& what) {
  const std::optional<double> number = FiniteNumber(value);
  // The upper bound is always included, the lower one only on request: font_size and line_width
  // pass 0 with false, so 0 is refused and 0.5 taken, while dpi passes true and its least value is
  // allowed.
  if (!number || !(leastIncluded ? *number >= least : *number > least) || !(*number <= most)) {
    Refuse(std::string(name) + "=" + ValueText(value) + ": " + what);
  }
  return *number;
}

// The raw arguments of one call, where None means not given. Both figure methods fill this struct
// by position, and nearly all members are handles, so a member moved or inserted here compiles but
// shifts the arguments unless both lists change with it. The handles own nothing: they are good
// only while the call's own arguments live, so they must not be kept after it returns.
struct FigureArguments {
  py::handle kind, n, initial, size, minX, maxX, maps, coefficients, chains, threads, title;
  bool axes = false;
  py::handle theme, x, fontSize, lineWidth, dpi;
  py::handle series, missing;  // jumps: the price series drawn beside the model, and its missing values
  py::handle inches = py::none();  // the size in inches, at dpi (or the screen's)
};

// jumps: the law of the one-step cell move of the series on the model's cells, read by the one
// series reader as likelihood reads it (missing='drop' skips a NaN, leaving a gap no move crosses).
std::vector<double> SeriesMoves(const ModelState& m, py::handle series, py::handle missing) {
  // No answer counts as 'raise', so a NaN refuses the series unless the call asks for 'drop'.
  const std::string way = missing.is_none() ? "raise" : Word("missing", missing);
  if (way != "raise" && way != "drop") Refuse("missing='" + way + "': missing must be 'raise' or 'drop'");
  const PriceArray prices = Prices(series);
  analysis::KeptPrices kept;
  const analysis::SeriesRead read = Read("figure", prices, kept, way == "drop");
  const auto moves = analysis::SeriesMovesQuestion(kept, m.KK);
  // The record of the reading goes with the refusal, so that a bad price is named by its row in
  // the caller's array even when earlier rows were skipped.
  if (!moves) RaiseRefusalAtRow("figure", moves.refusal(), read);
  return *moves;
}

// The request the arguments make, read by the plot command's rules and refused with the Python
// names of the arguments.
AskedFigure Asked(const ModelState& m, const FigureArguments& given) {
  // An option that belongs to another kind of figure is refused, not ignored, so the options are
  // tested against the kind in groups. One left at None keeps the value a new request starts with.
  // The first fault found is the one reported, and all of this comes before any drawing.
  AskedFigure asked;
  asked.kind = Word("kind", given.kind);
  const plots::FigureDescription* figure = plots::FigureNamed(asked.kind);
  if (figure == nullptr) Refuse("unknown kind '" + asked.kind + "' (one of " + KindNames() + ")");
  const std::string name = "figure('" + asked.kind + "')";
  // Whether n is required or forbidden is read from the figure's own description. Steps is called
  // with its default least value, so n=0 is accepted.
  if (figure->takesSteps) {
    if (given.n.is_none()) Refuse(name + " needs n, the number of steps to draw");
    asked.steps = Steps("n", given.n);
    asked.startPrice = InitialPrice(m, given.initial);
  } else if (!given.n.is_none() || !given.initial.is_none()) {
    Refuse(name + " takes neither n nor initial: only path and density draw steps");
  }
  if (!given.size.is_none()) {
    // A str is a sequence as well, so 'ab' would pass the length test and has to be excluded by
    // name. The length is asked last, because len() raises on an object that has none.
    if (!py::isinstance<py::sequence>(given.size) || py::isinstance<py::str>(given.size) || py::len(given.size) != 2) {
      Refuse("size must be (width, height) in pixels, not " + py::repr(given.size).cast<std::string>());
    }
    const py::sequence size = py::reinterpret_borrow<py::sequence>(given.size);
    asked.width = Side(size[0]);
    asked.height = Side(size[1]);
  }
  if (!given.inches.is_none()) {
    // As plot --size WxHin: the pixels of the inches at the resolution asked, else the screen's.
    if (!given.size.is_none()) Refuse("size and inches: give the figure's size one way");
    if (!py::isinstance<py::sequence>(given.inches) || py::isinstance<py::str>(given.inches) ||
        py::len(given.inches) != 2) {
      Refuse("inches must be (width, height), each a number above 0, not " + py::repr(given.inches).cast<std::string>());
    }
    const py::sequence inches = py::reinterpret_borrow<py::sequence>(given.inches);
    const std::optional<double> width = FiniteNumber(inches[0]), height = FiniteNumber(inches[1]);
    if (!width || !height || !(*width > 0) || !(*height > 0)) {
      Refuse("inches must be (width, height), each a number above 0, not " + py::repr(given.inches).cast<std::string>());
    }
    // The dpi has not been checked yet: one that is no number is replaced by the default just to
    // get through this step, and is refused by the bounds check at the end. With dpi=300, 6 x 4
    // inches become 1800 x 1200 pixels.
    const double dpi = given.dpi.is_none() ? plots::kDefaultFigureDotsPerInch
                                           : FiniteNumber(given.dpi).value_or(plots::kDefaultFigureDotsPerInch);
    asked.width = plots::PixelsOfInches(*width, dpi);
    asked.height = plots::PixelsOfInches(*height, dpi);
    // A side of 0 stands for a pixel count outside the allowed range, so it is refused here with
    // the inches and the dpi that led to it.
    if (asked.width == 0 || asked.height == 0) {
      Refuse("inches=" + py::repr(given.inches).cast<std::string>() + " at " + ValueText(given.dpi.is_none() ? py::float_(dpi) : given.dpi) +
             " dots per inch: the figure must be from 1 to " + std::to_string(plots::kLargestFigureSide) +
             " pixels each way");
    }
    // The file must carry the resolution its pixels were worked out with, or its size in inches
    // would be wrong. A dpi that was given is stored further down, after its check.
    if (given.dpi.is_none()) asked.dotsPerInch = plots::kDefaultFigureDotsPerInch;
  }
  const bool maps = asked.kind == plots::kMapGraphsFigure;
  if (!maps && !(given.minX.is_none() && given.maxX.is_none() && given.maps.is_none())) {
    Refuse("min_x, max_x and maps belong to the maps figure");
  }
  if (!given.minX.is_none()) asked.minX = IntervalEnd("min_x", given.minX);
  if (!given.maxX.is_none()) asked.maxX = IntervalEnd("max_x", given.maxX);
  // The ends are compared after both are read, so one end given alone is held against the other's
  // default. Equal ends are refused too.
  if (!(asked.minX < asked.maxX)) Refuse("min_x must be below max_x");
  if (!given.maps.is_none()) {
    // As the map graphs window names its choice.
    const std::string shown = Word("maps", given.maps);
    if (shown != "both" && shown != "up" && shown != "down") Refuse("maps='" + shown + "': one of both, up, down");
    asked.maps = shown == "both" ? "Both" : shown == "up" ? "Up" : "Down";
  }
  if (!given.coefficients.is_none()) {
    if (asked.kind != plots::kCoefficientsFigure) Refuse("coefficients belongs to the coefficients figure");
    const std::string plot = Word("coefficients", given.coefficients);
    if (plot != "c" && plot != "d") Refuse("coefficients='" + plot + "': one of c, d");
    asked.coefficient = plot[0];
  }
  if (!(given.chains.is_none() && given.threads.is_none())) {
    if (asked.kind != plots::kDensityFigure) Refuse("chains and threads belong to the density figure");
    if (!given.chains.is_none()) asked.chains = Chains(given.chains);
    // Reached when either of the two was given; with chains alone, Threads receives None and
    // returns its default.
    asked.threads = Threads(given.threads);
  }
  if (!given.series.is_none() || !given.missing.is_none()) {
    if (asked.kind != plots::kJumpsFigure) Refuse("series and missing belong to the jumps figure");
    if (!given.series.is_none()) asked.seriesMoves = SeriesMoves(m, given.series, given.missing);
  }
  // This has to be set before the tests that follow, since title, theme, x, font_size and
  // line_width are allowed or refused by asked.axes.
  asked.axes = given.axes;
  if (!given.title.is_none()) {
    if (!asked.axes) Refuse("title belongs to a figure with axes=True");
    asked.title = Word("title", given.title);
  }
  if (!(given.theme.is_none() && given.x.is_none() && given.fontSize.is_none() && given.lineWidth.is_none()) &&
      !asked.axes) {
    Refuse("theme, x, font_size and line_width belong to a figure with axes=True");
  }
  if (!given.theme.is_none()) {
    asked.theme = Word("theme", given.theme);
    if (plots::ThemeNamed(asked.theme) == nullptr) Refuse("theme='" + asked.theme + "': one of window, paper");
  }
  if (!given.x.is_none()) {
    const std::string axis = Word("x", given.x);
    if (axis != "price" && axis != "cell") Refuse("x='" + axis + "': one of price, cell");
    asked.xInPrice = axis == "price";
  }
  const auto points = [](double most) {
    return "a number of points above 0, up to " + ShortestNumberText(most);
  };
  if (!given.fontSize.is_none()) {
    asked.textPoints = Measure("font_size", given.fontSize, 0, false, plots::kMostTextPoints, points(plots::kMostTextPoints));
  }
  if (!given.lineWidth.is_none()) {
    asked.linePoints = Measure("line_width", given.lineWidth, 0, false, plots::kMostLinePoints, points(plots::kMostLinePoints));
  }
  // This check also covers a dpi already used for inches above, so a wrong one cannot get through
  // by way of the conversion.
  if (!given.dpi.is_none()) {
    asked.dotsPerInch = Measure("dpi", given.dpi, plots::kLeastDotsPerInch, true, plots::kMostDotsPerInch,
                                "the resolution must be a number of dots per inch from " +
                                    ShortestNumberText(plots::kLeastDotsPerInch) + " to " +
                                    ShortestNumberText(plots::kMostDotsPerInch));
  }
  return asked;
}

// A drawn figure as Python holds it. The drawing never changes; one file is written from it at
// a time (a plot's painting state is its own).
class PythonFigure {
 public:
  // Takes the drawing over by move; the wrapper is then its only owner and frees it together with
  // the Python object.
  explicit PythonFigure(DrawnFigure drawn) : drawn_(std::move(drawn)) {}

  std::string Kind() const { return drawn_.asked.kind; }
  py::tuple Size() const {
    const QSize size = drawn_.plot->LogicalSize();
    return py::make_tuple(size.width(), size.height());
  }
  std::string Repr() const {
    const QSize size = drawn_.plot->LogicalSize();
    return "<pricemaps.Figure " + Kind() + (drawn_.asked.axes ? " with axes" : "") + ", " +
           std::to_string(size.width()) + "x" + std::to_string(size.height()) + " pixels>";
  }

  void Save(py::handle path) const {
    // The extension is judged before anything is written, so a wrong one raises ValueError and
    // touches no file, while a failure of the writing itself raises OSError.
    const plots::FileName file(FileName("path", path));
    if (!plots::FigureFormatOf(file)) throw py::value_error("save: " + plots::RefusedExtension(file).reason);
    Write(file);
  }

  // The bytes of the file the figure makes in that format, as pricemaps-batch plot writes them
  // for a file named after the kind (an SVG or a PDF carries the name as its title).
  py::bytes ToBytes(py::handle formatValue) const {
    // A leading dot and capitals are forgiven, so '.PNG' is read as png; the refusal below quotes
    // the value as it was given. The cast to unsigned char is needed because tolower is undefined
    // for negative values.
    std::string format = Word("format", formatValue);
    if (!format.empty() && format[0] == '.') format.erase(0, 1);
    for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (format != "png" && format != "svg" && format != "pdf") {
      throw py::value_error("to_bytes: format='" + Word("format", formatValue) + "': one of png, svg, pdf");
    }
    // Each call gets a folder of its own, so the file can bear the plain name of the kind, which
    // an SVG or a PDF carries as its title, without two calls meeting. mkdtemp replaces the X's
    // inside the string, so folder holds the real name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "pricemaps-figure-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      // The error is built from errno, so no other system call may come between mkdtemp and this
      // line.
      PyErr_SetFromErrno(PyExc_OSError);
      throw py::error_already_set();
    }
    const std::filesystem::path file = std::filesystem::path(folder) / (Kind() + "." + format);
    std::string bytes;
    std::optional<std::string> failure;
    {
      // Writing, reading back and clearing away all happen without the lock, so other Python
      // threads run meanwhile. No Python error may be raised in here, which is why a failure is
      // kept as text.
      WithoutInterpreterLock unlocked;
      try {
        WriteUnlocked(plots::FileName(file.string()));
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened leaves the stream failed but not at its end, and that is
        // the case caught here; otherwise empty bytes would be returned as a figure.
        if (!in.good() && !in.eof()) failure = "Cannot read back " + file.string();
      } catch (const std::exception& written) {
        failure = written.what();
      }
      // The folder is removed after success and failure alike. The error_code form does not throw,
      // so a folder that cannot be removed does not spoil bytes already read.
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    if (failure) RaiseOSError(*failure);
    return py::bytes(bytes);
  }

  py::bytes Png() const { return ToBytes(py::str("png")); }
  // Jupyter expects SVG as text, so the bytes are decoded. Nothing is cached: showing a figure as
  // PNG and as SVG writes two temporary files.
  py::str Svg() const { return ToBytes(py::str("svg")).attr("decode")("utf-8"); }

 private:
  // Must be called with the interpreter lock held, as it sets a Python error; both callers wait
  // until their unlocked block has ended.
  [[noreturn]] static void RaiseOSError(const std::string& why) {
    PyErr_SetString(PyExc_OSError, why.c_str());
    throw py::error_already_set();
  }

  void Write(const plots::FileName& file) const {
    // Declared outside the block so that the reason outlives it: the catch runs without the lock,
    // and the OSError can be raised only after the block's end takes it back.
    std::optional<std::string> failure;
    {
      WithoutInterpreterLock unlocked;
      try {
        WriteUnlocked(file);
      } catch (const std::exception& written) {
        failure = written.what();
      }
    }
    if (failure) RaiseOSError(*failure);
  }

  // Throws the refusal's reason.
  void WriteUnlocked(const plots::FileName& file) const {
    // Both callers arrive without the interpreter lock, so a thread waiting for its turn does not
    // hold up the rest of Python. The turn ends with this function, before the lock is taken
    // again.
    std::lock_guard<std::mutex> turn(writing_);
    const Outcome written = plots::WriteDrawnFigure(drawn_, file);
    if (!written) throw std::runtime_error(written.reason);
  }

  DrawnFigure drawn_;
  // Mutable because saving is const to its callers. A mutex can be neither copied nor moved, and
  // so neither can this class, which is why figures are passed around in a unique_ptr.
  mutable std::mutex writing_;
};

// The figure drawn, or its stop or refusal raised.
std::unique_ptr<PythonFigure> Finished(std::unique_ptr<DrawnFigure> drawn, InterruptCheck& interrupt);

// The arguments are read first, while the lock is held, because reading them touches Python
// objects; only the finished request goes into the unlocked part.
std::unique_ptr<PythonFigure> DrawModelFigure(py::handle self, const FigureArguments& given) {
  PythonModel& model = BuiltModel(self);
  const AskedFigure asked = Asked(model.State(), given);
  plots::EnsureOffscreenGuiApplication("pricemaps");
  auto drawn = std::make_unique<DrawnFigure>();
  // When interrupt() turns true, the progress callback returns false and the drawing stops. The
  // same object then goes to Finished, which raises the interrupt with the lock held.
  InterruptCheck interrupt;
  {
    WithoutInterpreterLock unlocked;
    // The drawing uses the state handed to the callback and not the model's own, and the value
    // returned tells whether a figure came of it. A drawing stopped by Ctrl+C is to leave the
    // model's random sequence where it was.
    model.DrawOnCopy([&](ModelState& m) {
      *drawn = plots::DrawAskedFigure(m, asked, [&interrupt](std::uint64_t) { return !interrupt(); });
      return drawn->Drawn();
    });
  }
  return Finished(std::move(drawn), interrupt);
}

// The jumps figure of any chain: the law of its one-step cell move in its stationary law, drawn
// as the model's own is, from a model state that holds the chain, that law and the chain's range.
std::unique_ptr<PythonFigure> DrawChainFigure(py::handle self, const FigureArguments& given) {
  const PythonChain& chain = BuiltChain(self);
  // The kind is checked before the state is built, because that state is filled only as far as the
  // jumps figure needs and would not do for another kind.
  const std::string kind = Word("kind", given.kind);
  if (kind != plots::kJumpsFigure) {
    Refuse("a chain draws the jumps figure only (the law of its move), not '" + kind + "'");
  }
  const analysis::CellChain& cells = chain.Cells();
  // The loops below read NN entries of pi, so a chain without a stationary law over all the cells
  // has to be turned away first.
  if (cells.pi.size() != NN) Refuse("the chain has no single stationary law in which to draw its move");
  auto m = std::make_unique<ModelState>(chain.Range());
  // s becomes the longest move the chain makes with a probability above 0, at least 1 and at most
  // kMaxS. A chain whose longest move is from cell 3 to cell 10 gets s = 7.
  m->s = 1;
  for (int k = 1; k <= NN; ++k) {
    // The model state counts its cells from 1 and the chain from 0, so cell 1 takes its
    // probability from pi(0) and its row from row 0 of P.
    m->targetProb(k) = cells.pi(k - 1);
    for (int j = 1; j <= NN; ++j) {
      m->transMatrix(k, j) = cells.P(k - 1, j - 1);
      if (cells.P(k - 1, j - 1) > 0) m->s = std::max(m->s, std::min(kMaxS, std::abs(j - k)));
    }
  }
  const AskedFigure asked = Asked(*m, given);
  plots::EnsureOffscreenGuiApplication("pricemaps");
  auto drawn = std::make_unique<DrawnFigure>();
  InterruptCheck interrupt;
  {
    // The state m was made for this call alone, so the drawing may work on it directly, where a
    // model is drawn on a copy.
    WithoutInterpreterLock unlocked;
    *drawn = plots::DrawAskedFigure(*m, asked, [&interrupt](std::uint64_t) { return !interrupt(); });
  }
  return Finished(std::move(drawn), interrupt);
}

// The order of the tests matters. A pending interrupt is raised first, with its own exception;
// then a stop without one becomes KeyboardInterrupt; then a refusal becomes ValueError. Only a
// figure that passes all three is wrapped.
std::unique_ptr<PythonFigure> Finished(std::unique_ptr<DrawnFigure> drawn, InterruptCheck& interrupt) {
  interrupt.RaiseIfInterrupted();
  const plots::FigureOutcome& outcome = drawn->outcome;
  if (outcome.end == plots::FigureOutcome::End::kStopped) {
    PyErr_SetString(PyExc_KeyboardInterrupt, "stopped");
    throw py::error_already_set();
  }
  if (outcome.end == plots::FigureOutcome::End::kRefused) Refuse(outcome.said.reason);
  // A reason left at this point belongs to a figure that was drawn but has something to say, so it
  // becomes a warning. PyErr_WarnEx returns nonzero when the caller's filters turn warnings into
  // errors, and that error must then be thrown.
  if (!outcome.said.reason.empty()) {
    const std::string text = "figure: " + outcome.said.reason;
    if (PyErr_WarnEx(PyExc_RuntimeWarning, text.c_str(), 2) != 0) throw py::error_already_set();
  }
  // The drawing is moved out of drawn, which must not be used after this.
  return std::make_unique<PythonFigure>(std::move(*drawn));
}

}  // namespace

// Adds figure to the chain's class with only the options that make sense for a chain. It returns a
// Figure, so that class must be registered by the time the method is called.
void RegisterChainFigure(py::class_<PythonChain>& chain) {
  chain.def(
      "figure",
      [](py::handle self, py::handle kind, py::handle size, py::handle dpi, bool axes, py::handle title,
         py::handle theme, py::handle fontSize, py::handle lineWidth, py::handle series, py::handle missing,
         py::handle inches) {
        // Stands in for each option a chain does not offer, such as n, maps and chains, so the
        // shared reading of the arguments sees them as not given. It outlives the call, as the
        // handles made from it need.
        const py::none none;
        return DrawChainFigure(self, {kind, none, none, size, none, none, none, none, none, none, title, axes,
                                      theme, none, fontSize, lineWidth, dpi, series, missing, inches});
      },
      py::arg("kind") = "jumps", py::kw_only(), py::arg("size") = py::none(), py::arg("dpi") = py::none(),
      py::arg("axes") = false, py::arg("title") = py::none(), py::arg("theme") = py::none(),
      py::arg("font_size") = py::none(), py::arg("line_width") = py::none(), py::arg("series") = py::none(),
      py::arg("missing") = py::none(), py::arg("inches") = py::none(),
      R"(figure(kind='jumps', *, size=None, dpi=None, axes=False, title=None, theme=None, font_size=None, line_width=None, series=None, missing=None, inches=None) -> Figure

The figure of a chain: the law of its one-step cell move in its stationary law
(the jumps figure of pricemaps-batch plot, drawn for this chain), with series a
price series whose law of the move is drawn beside it, read as likelihood
reads it. The options are Model.figure's. A chain with no single stationary
law has no such figure (ValueError).)");
}

// Registers the Figure class first and then the method of the model that returns one. No
// constructor is bound, so Python code gets a Figure only from a figure method.
void RegisterFigures(py::module_& module, py::class_<PythonModel>& model) {
  py::class_<PythonFigure>(module, "Figure", R"(A figure of a model, drawn by Model.figure(kind, ...).

The drawing of pricemaps-batch plot with the same options, model and random
sequence, pixel for pixel. Jupyter shows it (as PNG and SVG); save(path)
writes it as PNG, SVG or PDF by the path's extension, and to_bytes(format)
gives the bytes of such a file.)")
      .def_property_readonly("kind", &PythonFigure::Kind, "The figure's kind: target, maps, path, density, upprob or coefficients.")
      .def_property_readonly("size", &PythonFigure::Size, "The figure's size in pixels, (width, height).")
      .def("save", &PythonFigure::Save, py::arg("path"),
           R"(save(path) -> None

Writes the figure as PNG, SVG or PDF, by the extension of path (.png, .svg or
.pdf, in any mix of capitals; another raises ValueError). The file is written
under a temporary name and renamed over path once whole, so a failure leaves
an earlier file as it was; a file that cannot be written raises OSError.)")
      .def("to_bytes", &PythonFigure::ToBytes, py::arg("format") = "png",
           R"(to_bytes(format='png') -> bytes

The bytes of the figure's file in that format: 'png', 'svg' or 'pdf'. They are
the bytes of save() to a file named after the kind (density.svg: an SVG and a
PDF carry that name as their title).)")
      .def("_repr_png_", &PythonFigure::Png, "The figure as PNG bytes, for Jupyter.")
      .def("_repr_svg_", &PythonFigure::Svg, "The figure as SVG text, for Jupyter.")
      .def("__repr__", &PythonFigure::Repr);

  // Apart from axes the arguments are taken as plain handles, so pybind11 converts nothing and a
  // wrong type is refused by the readers above, in words that name the argument. Everything after
  // n must be given by keyword.
  model.def(
      "figure",
      [](py::handle self, py::handle kind, py::handle n, py::handle initial, py::handle size, py::handle dpi,
         py::handle minX, py::handle maxX, py::handle maps, py::handle coefficients, py::handle chains,
         py::handle threads, bool axes, py::handle title, py::handle theme, py::handle x, py::handle fontSize,
         py::handle lineWidth, py::handle series, py::handle missing, py::handle inches) {
        // The struct's order is not that of the Python signature: dpi follows size there but
        // line_width here. Match this list against the struct's members when adding an option.
        return DrawModelFigure(self, {kind, n, initial, size, minX, maxX, maps, coefficients, chains, threads, title,
                                      axes, theme, x, fontSize, lineWidth, dpi, series, missing, inches});
      },
      py::arg("kind"), py::arg("n") = py::none(), py::kw_only(), py::arg("initial") = py::none(),
      py::arg("size") = py::none(), py::arg("dpi") = py::none(), py::arg("min_x") = py::none(), py::arg("max_x") = py::none(),
      py::arg("maps") = py::none(), py::arg("coefficients") = py::none(), py::arg("chains") = py::none(),
      py::arg("threads") = py::none(), py::arg("axes") = false, py::arg("title") = py::none(),
      py::arg("theme") = py::none(), py::arg("x") = py::none(), py::arg("font_size") = py::none(),
      py::arg("line_width") = py::none(), py::arg("series") = py::none(), py::arg("missing") = py::none(),
      py::arg("inches") = py::none(),
      R"(figure(kind, n=None, *, initial=None, size=None, dpi=None, min_x=None, max_x=None, maps=None, coefficients=None, chains=None, threads=None, axes=False, title=None, theme=None, x=None, font_size=None, line_width=None, series=None, missing=None, inches=None) -> Figure

One of the program's figures of this model, as pricemaps-batch plot draws it.

kind is one of target, maps, path, density, upprob, coefficients, jumps. path and
density draw n random steps from initial (KK/2 by default) and move the
model's random sequence on as path(n) and density(n) do (density(0) draws no
count); the others take neither. The options are those of plot:
    size=(width, height)   pixels (default: the window's picture)
    inches=(width, height) or the size in inches, at dpi (else 96): the same
                           figure at any dpi, as plot --size WxHin
    dpi                    the file's resolution, 10 to 2400 (a 6 x 4 inch
                           figure at 300 dpi: size=(1800, 1200), dpi=300)
    min_x, max_x, maps     maps: the x-range (0 to 1) and 'both', 'up' or 'down'
    coefficients           coefficients: the 'c' (upper) or the 'd' (lower) plot
    chains, threads        density: independent chains and their threads
    axes=True, title       framed by axes, ticks, titles and a legend, and then
    theme                  'window' (the default: the windows' look) or 'paper'
    x                      target, density: the x axis in 'price' or 'cell'
    font_size, line_width  text and lines in points
    series, missing        jumps: a price series (any 1-D array-like) whose law
                           of the one-step cell move is drawn beside the model's,
                           read as likelihood reads it ('drop' skips a missing
                           value, leaving a gap no move crosses; Fit.figure() is
                           this figure of a fit and its series)
An option of another kind, or a value plot refuses, raises ValueError naming
the argument. The figure is drawn with no display. A drawing that leaves
something out says so as a RuntimeWarning; Ctrl+C stops a long one with
KeyboardInterrupt and the random sequence where it was.)");
}

}  // namespace pricemaps::python
