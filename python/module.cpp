// The pricemaps module for Python: the model, its chains, paths and figures as NumPy arrays and
// plain Python values, at the speed of the model's own code.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <memory>

#include "model/cancellation.h"
#include "model/random_streams.h"
#include "model/thread_budget.h"
#include "model/work_cancelled.h"
#include "python/call_arguments.h"
#include "python/chain_questions.h"
#if PRICEMAPS_FIGURES
#include "python/figure_object.h"
#endif
#include "python/interrupt_check.h"
#include "python/dynamics_fit.h"
#include "python/passage_law_calls.h"
#include "python/price_series.h"
#include "python/python_model.h"
#include "python/signatures.h"
#include "python/table_columns.h"
#include "python/table_views.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;
namespace python = pricemaps::python;
using python::PythonModel;

namespace {

// A method of a built model, called on `self`: TypeError for an object that is no built Model.
template <class R, class... A>
auto OnBuilt(R (PythonModel::*method)(A...)) {
  // The wrapper takes the method's own parameter types, so pybind11 converts the arguments just as
  // it would for the method itself; only self is left as a bare handle. A PythonModel& in its
  // place would have pybind11 find the C++ object on its own, without the check in BuiltModel,
  // which must come before any member is reached.
  return [method](py::handle self, A... args) -> R { return (python::BuiltModel(self).*method)(args...); };
}
// A pointer to a const member function has a type of its own that the overload above does not
// match, so methods that only read the model need this second form.
template <class R, class... A>
auto OnBuilt(R (PythonModel::*method)(A...) const) {
  // The written return type R keeps a method's reference a reference; plain deduction would turn
  // it into a copy.
  return [method](py::handle self, A... args) -> R { return (python::BuiltModel(self).*method)(args...); };
}

// Puts a newly built model behind a Python object whose __init__ (or __setstate__) runs. A model
// already built is never built again, since views of its tables may be held anywhere: pybind11's
// own constructors would ignore a second __init__ without a word, so these are plain methods that
// refuse it and then construct the object's holder as a constructor does.
void BuildOnce(py::handle self, const std::function<std::unique_ptr<PythonModel>()>& build) {
  // self is a bare handle, so Python code can pass any object here, as in Model.__init__(42). The
  // cast to pybind11's instance layout further down is valid only for an object of this class, so
  // the type is settled first.
  if (!py::isinstance<PythonModel>(self)) throw py::type_error("expected a pricemaps.Model");
  // This must stand before build() runs: a refused second call then costs no construction and
  // leaves the first model, with the arrays that look into it, as it was.
  if (python::IsBuiltModel(self)) {
    throw py::type_error("this pricemaps.Model is already built and its tables never change: "
                         "make a new one with pricemaps.Model(...)");
  }
  // The whole model is built before the Python object is touched. When build() throws, say on a
  // refused setting, the object is still unbuilt and a later __init__ on it can succeed.
  std::unique_ptr<PythonModel> built = build();
  // The steps from here to the end use pybind11's internal namespace (py::detail), which is no
  // stable interface: look at them again when pybind11 is upgraded.
  auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
  // The slot in the instance that belongs to PythonModel. It is looked up by type because a
  // pybind11 instance can carry more than one C++ base.
  py::detail::value_and_holder held = instance->get_value_and_holder(py::detail::get_type_info(typeid(PythonModel)));
  // Ownership passes from the unique_ptr to the object's holder, which deletes the model when
  // Python frees the object. The holder type must stay the one class_<PythonModel> uses,
  // unique_ptr by default. The last argument says that no alias class for overriding in Python is
  // wanted.
  py::detail::initimpl::construct<py::class_<PythonModel>>(held, std::move(built), false);
}

// A whole number from 0 to 2^64 - 1 that places a stream, named in its refusal: TypeError for
// what is no whole number's type (a float, a str, a bool), ValueError for one out of range.
std::uint64_t StreamIndex(const char* name, py::handle value) {
  // In Python bool is a subclass of int and has __index__, so it must be ruled out by name, or
  // True would pass as 1. Asking for __index__ lets in NumPy integers as well as int, and keeps
  // out float, even 3.0.
  const bool whole = !py::isinstance<py::bool_>(value) && py::hasattr(value, "__index__");
  if (whole) {
    try {
      // PyNumber_Index returns a new reference, which the steal hands to the int_ object to
      // release. A value such as -1 or 2^64 is a whole number but does not fit std::uint64_t, so
      // the cast throws and control falls through to the refusal below.
      return py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr())).cast<std::uint64_t>();
    } catch (const py::error_already_set&) {
    } catch (const py::cast_error&) {
    }
  }
  // The value is written with repr, so the text shows what was passed: task=-1 gives "task=-1:
  // task must be a whole number from 0 to 18446744073709551615", and task="3" shows its quotes.
  const std::string message = std::string(name) + "=" + py::repr(value).cast<std::string>() + ": " + name +
                              " must be a whole number from 0 to 18446744073709551615";
  // Both refusals share one text and differ only in the exception's class: the wrong type here,
  // and on the next line a whole number outside the range.
  if (!whole) throw py::type_error(message);
  throw py::value_error(message);
}

// A cancellation token for Python's sweeps: run(fn) calls fn with the token current on this
// thread, so the long calls inside stop when cancel() is called from anywhere, and with a budget
// of one thread, since a sweep runs one task per core already.
class PythonCancellation {
 public:
  // Nothing in this class sets the token back, so a cancelled object stays cancelled and later
  // calls run under it stop too. A new sweep needs a new object.
  void Cancel() { token_.Cancel(); }
  bool Cancelled() const { return token_.Cancelled(); }
  py::object Run(const py::object& function) {
    // Both guards last for exactly the time of function() and are undone in reverse order, also
    // when it raises. A long call picks up the token through CurrentCancellation on its own
    // thread, as InterruptCheck does, so a thread that function() starts itself is not covered by
    // this scope.
    pricemaps::CancellationScope scope(token_);
    pricemaps::OneThreadPerTask oneThread;
    // An exception raised in Python leaves this call as error_already_set and reaches the caller
    // of run unchanged; a normal result is handed back as it is.
    return function();
  }

 private:
  pricemaps::CancellationToken token_;
};

constexpr const char* kModuleDoc = R"(Price maps: a stock price as a random dynamical system.

A lognormal target law on [0, KK] is cut into 200 cells; an n-band Markov chain
in detailed balance with it is built from the coefficients c and d, split into
an up chain and a down chain drawn as piecewise-linear maps of [0, 1], and a
random map picks the up map with a state-dependent probability.

Model(**settings) builds a model; its tables are read-only NumPy arrays, and
path, density, fit, save and the analysis methods run the random map.)";

constexpr const char* kModelDoc = R"(A built model: the target law, the n-band chain, its up/down split and the maps.

Model(**settings) starts from the program's start values (mu=2.3, sigma=1,
KK=20, s=13, c=0.04, d=0.91, alpha=0.2) and applies the settings in the order
given, by the names and rules of pricemaps-batch --set. A cell law that lies more
than 1e-6 in total variation from the lognormal law it names (sigma of about 2
and above, or a law far narrower than a cell) is built all the same, with a
RuntimeWarning that gives the figure:

    mu, sigma, KK    the lognormal target law on [0, KK]
    s                the band half-width, a whole number from 1 to 50
    c, d             every c(1..s) or d(1..s) at once
    c1..c50, d1..d50 one coefficient
    alpha            alpha and every alphaN(i)
    seed             starts the random sequence afresh from this seed

Values are numbers or decimal text. A refused value raises ValueError with the
rule's words after the setting, "s=0.5: s must be a whole number from 1 to 50";
a value that is neither a number nor a str raises TypeError, and so does a name
that is no setting ("unknown setting 'sgima'; did you mean 'sigma'?"). Every
argument of the methods is refused the same way, named as the call writes it
("initial=25: the price must lie from 0 to KK ...").

The tables of a model never change; the random runs (path, density, fit, save)
draw from the model's one random sequence and go on where the last run
stopped, so the same model, seed and calls give the same numbers as
pricemaps-batch. A run stopped by Ctrl+C raises KeyboardInterrupt and leaves
the sequence where it was.

Long calls let other Python threads run meanwhile; several models may run in
threads at once, and calls on one model from several threads take turns.)";

// The tolerance decides only whether a row is accepted and never alters it: a row that sums to 1 +
// 5e-10 is kept with that sum, and one that sums to 1 + 2e-9 is refused.
constexpr const char* kChainDoc = R"(Chain(matrix, KK): any chain of the 200 cells of [0, KK], asked every question of Model.

matrix is a 200 x 200 array-like of transition probabilities (row i: the law
of the next cell from cell i + 1), as Model.chain gives the model's own
(Chain(model.chain, model.settings["KK"])) and estimate(prices)["chain"] an
estimated one; an all-zero row is a row never left. A row with a negative
entry, an entry that is not a finite number, or a sum off 1 by more than 1e-9
raises ValueError naming it. The matrix is kept as given (matrix: a read-only
view), so the model's own chain answers every question as the model does, bit
for bit; nstep's distance and mixing's relaxation time take this chain's own
stationary law. A question whose answer depends on a row never left raises
ValueError naming the rows. A Chain pickles.)";

constexpr const char* kFirstPassageDoc = R"(first_passage(price, n, region="cell", initial=None, as_frame=False)

The law of the first passage from the cell of initial (KK/2 by default) into the cell of price
(region="cell"), that cell and every cell below ("below") or above ("above"), as
pricemaps-batch passage PRICE --law N.

A float64 array of n (1 to 1e7): at position k the probability that the chain first stands in
the target at step k + 1. With as_frame=True a pandas DataFrame of step, probability and
cumulative (P(T <= step), summed with compensation), whose attrs hold later (the chance of
arriving after step n) and never (of never arriving). A start inside the target is step 0: the
law is 0 throughout. A target the start never reaches raises ValueError, as passage does.)";

// For the target entered with chance 1/2 at each step, passage_by with n=3 has cumulative 0.875,
// the sum of the three terms that first_passage gives. Squaring reaches an n far above the 1e7
// entries that the array form allows.
constexpr const char* kPassageByDoc = R"(passage_by(price, n, region="cell", initial=None, threads=None) -> dict

P(T <= n) for n up to 1e12, by repeated squaring of the chain with the target made absorbing,
as pricemaps-batch passage PRICE --by N: a dict with cumulative and never (the chance of never
arriving). The squarings run on `threads` threads (None: every core, one inside a task of a
sweep; else a whole number from 1 to 1024), the same answer on any number of them.)";

// With chance 1/2 at each step, P(T <= n) runs 0.5, 0.75, 0.875, 0.9375, so the default levels
// give 0.5 -> 1 and 0.9 -> 4: the first n at or above the level, with no interpolation between
// steps.
constexpr const char* kPassageQuantilesDoc = R"(passage_quantiles(price, levels=None, region="cell", initial=None, threads=None) -> dict

The steps by which the first passage has come with each chance of levels (each strictly
between 0 and 1; None for 0.5 and 0.9), as pricemaps-batch passage PRICE --quantiles: a dict
level -> the least n with P(T <= n) >= level, None for a level not reached by 1e12 steps.
The squarings run on `threads` threads as for passage_by.)";

// One text for two bindings that call different functions, ModelStationary for a Model and
// Stationary for a Chain. It has to stay true of both.
constexpr const char* kStationaryDoc = R"(stationary() -> numpy.ndarray[float64]

The law the chain settles to, as pricemaps-batch stationary: of a Model its target law, of a
Chain the law of its one recurrent class (0 on transient cells). A chain of several recurrent
classes raises ValueError naming them.)";

// Two cells that only step to each other form one recurrent class of period 2. Such a chain has a
// stationary law, yet mixing refuses it, because its law after n steps never settles.
constexpr const char* kClassesDoc = R"(classes() -> dict

The structure of the chain, as pricemaps-batch classes: a dict of columns cell (1..200), class
(the communicating class, numbered from 1 by their lowest cell; 0 for a cell of an all-zero
row), kind ("recurrent", "transient", "never_left": a row of zeros another cell steps into,
"unvisited": a row and column of zeros), period (the gcd of the class's cycle lengths, 0 for a
class with none) and absorbing (bool).)";

// The questions Model and Chain both answer, on the chain `chainOf` gives and from the initial
// price `initialOf` reads.
template <class Class, class ChainOf, class InitialOf>
void BindChainQuestions(py::class_<Class>& cls, ChainOf chainOf, InitialOf initialOf) {
  // `self` as a handle: chainOf and initialOf find the object behind it.
  cls.def(
      "first_passage",
      [=](py::handle self, py::handle price, py::handle n, py::handle region, py::handle initial, bool asFrame) {
        // Whatever chainOf gives lives until the whole expression ends, so it outlasts the call: a
        // value made for this call in the case of a Model, a reference into the object in the case
        // of a Chain. Keeping a reference to the Model's value past this statement would dangle.
        return python::FirstPassage(chainOf(self), price, n, region, initialOf(self, initial), asFrame);
      },
      py::arg("price"), py::arg("n"), py::arg("region") = "cell", py::arg("initial") = py::none(),
      py::arg("as_frame") = false, kFirstPassageDoc);
  // The arguments come in as bare handles so that the functions that read them can refuse a bad
  // one in their own words, naming the argument. With C++ types here pybind11 would refuse first,
  // with its general message about incompatible arguments.
  cls.def(
      "passage_by",
      [=](py::handle self, py::handle price, py::handle n, py::handle region, py::handle initial,
          py::handle threads) {
        // initialOf is evaluated before PassageBy is entered, so an initial price that it refuses
        // ends the call before any squaring starts.
        return python::PassageBy(chainOf(self), price, n, region, initialOf(self, initial), threads);
      },
      py::arg("price"), py::arg("n"), py::arg("region") = "cell", py::arg("initial") = py::none(),
      py::arg("threads") = py::none(), kPassageByDoc);
  cls.def(
      "passage_quantiles",
      [=](py::handle self, py::handle price, py::handle levels, py::handle region, py::handle initial,
          py::handle threads) {
        // levels=None is passed on as it is, and the two default levels are chosen on the far side
        // of this call. A default changed there needs the docstring changed with it.
        return python::PassageQuantiles(chainOf(self), price, levels, region, initialOf(self, initial), threads);
      },
      py::arg("price"), py::arg("levels") = py::none(), py::arg("region") = "cell",
      py::arg("initial") = py::none(), py::arg("threads") = py::none(), kPassageQuantilesDoc);
  // This question depends on the matrix alone, so it is the one binding of this group that leaves
  // initialOf unused.
  cls.def(
      "classes", [=](py::handle self) { return python::Classes(chainOf(self)); }, kClassesDoc);
}

}  // namespace

// The name given here has to match the file name of the extension module, since Python derives the
// init function it looks for from that name. The body runs at import with the interpreter lock
// held, and an exception in it makes the import fail.
PYBIND11_MODULE(_pricemaps, module) {
  // Each docstring starts with the call as a user writes it; pybind11's own signatures would name
  // the C++ types of the arguments.
  py::options options;
  // The setting lasts as long as the options object, whose destructor restores the earlier one.
  // The object therefore has to live to the end of this function, with each def made after it.
  options.disable_function_signatures();
  module.doc() = kModuleDoc;
  module.attr("__version__") = PRICEMAPS_VERSION;
  module.attr("NN") = pricemaps::NN;

  // Before this has run, no thread is known as Python's main thread and no SIGINT handler is on
  // record, so InterruptCheck would treat the main thread like a worker and a Ctrl+C would not
  // stop a long call.
  python::NoteMainThread();
  python::RegisterInterpreterExit();
  // Work that polls only its cancellation token leaves off by throwing WorkCancelled: the call
  // ends with the exception of Python's signal handler when a Ctrl+C stopped it, otherwise (a
  // sweep that stops) with KeyboardInterrupt.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      // An exception of another type is not caught below and leaves the translator again, which is
      // how pybind11 learns to try the next one. Catching more here would hide the ordinary
      // ValueError and TypeError translations.
      if (raised) std::rethrow_exception(raised);
    } catch (const pricemaps::WorkCancelled&) {
      // PyErr_CheckSignals runs the pending Python handlers, and a nonzero result means that one
      // of them raised. That exception is already set and must be left alone: setting
      // KeyboardInterrupt over it would lose what a user's own SIGINT handler raised.
      if (PyErr_CheckSignals() != 0) return;
      PyErr_SetString(PyExc_KeyboardInterrupt, "stopped");
    }
  });

  // No py::init is given, so Model.__new__(Model) yields an object with no model behind it until
  // BuildOnce fills it. The methods and properties bound here go through BuiltModel for that
  // reason.
  py::class_<PythonModel> model(module, "Model", kModelDoc);
  // Bound under other names first: pybind11 takes any function named __init__ or __setstate__ for a
  // constructor, whose second call it would ignore.
  model.def(
      "_build_once",
      [](py::handle self, const py::kwargs& settings) {
        // The lambda may hold settings by reference because BuildOnce calls it before returning.
        // Python keeps keyword arguments in the order written, and the order counts: c=0.04,
        // c1=0.1 leaves c(1) at 0.1, while c1=0.1, c=0.04 leaves it at 0.04.
        BuildOnce(self, [&] { return std::make_unique<PythonModel>(settings); });
      },
      "Model(**settings)\n\nBuilds a model from the start values and the settings, applied in the order given.\n\n"
      "A model is built once: calling __init__ again on a built model raises TypeError.");
  // pickle and copy take this state, make a bare object through __new__ and hand the state to
  // __setstate__, which is _restore_once below. The two must agree on the layout of the state.
  model.def("__getstate__", OnBuilt(&PythonModel::PickleState),
            "The model's inputs, its random sequence's position and the version, for pickle and copy.");
  model.def(
      "_restore_once",
      [](py::handle self, py::handle state) { BuildOnce(self, [&] { return PythonModel::FromPickleState(state); }); },
      py::arg("state"),
      "Rebuilds a pickled model: the same tables, and the random sequence where the original stood.");
  // Assigning the attributes puts the plain functions under the special names without pybind11's
  // treatment of constructors, so a second call reaches BuildOnce and is refused aloud. The helper
  // names are deleted only afterwards, once each function has its lasting name.
  model.attr("__init__") = model.attr("_build_once");
  model.attr("__setstate__") = model.attr("_restore_once");
  py::delattr(model, "_build_once");
  py::delattr(model, "_restore_once");
  // A static method, since there is no object yet: the model it returns is wrapped by pybind11's
  // return conversion and does not pass through BuildOnce.
  model.def_static(
      "load",
      [](py::handle path, const py::kwargs& settings) { return PythonModel::Load(path, settings); },
      py::arg("path"),
      R"(load(path, **settings) -> Model

Builds a model from the inputs of a run data file, as pricemaps-batch --load does.

The settings, if any, are applied after the file's inputs, in the order given;
seed= starts the random sequence afresh. A file that cannot be read or whose
input block is not sound raises OSError with the reason.)");

  // self goes along with the table because the array is a view of the model's own memory and not a
  // copy. This is also why a built model may never be built again: its State() must stay where it
  // is while such arrays exist.
  model.def_property_readonly(
      "target", [](py::object self) { return pricemaps::python::TableView(python::BuiltModel(self).State().targetProb, self); },
      "The target law: the probabilities targetProb of the 200 price cells (read-only, shape (200,)).");
  // Rows and columns count from 0 in NumPy while states count from 1, so the chance of going from
  // state 3 to state 4 is chain[2, 3].
  model.def_property_readonly(
      "chain", [](py::object self) { return pricemaps::python::GridView(python::BuiltModel(self).State().transMatrix, self); },
      "The n-band transition matrix: row k holds the law of the next state from state k + 1 "
      "(read-only, shape (200, 200)).");
  model.def_property_readonly(
      "up_chain", [](py::object self) { return pricemaps::python::GridView(python::BuiltModel(self).State().upMatrix, self); },
      "The up chain of the split, drawn as the up map (read-only, shape (200, 200)).");
  model.def_property_readonly(
      "down_chain", [](py::object self) { return pricemaps::python::GridView(python::BuiltModel(self).State().downMatrix, self); },
      "The down chain of the split, drawn as the down map (read-only, shape (200, 200)).");
  model.def_property_readonly(
      "split", [](py::handle self) { return pricemaps::python::SplitRecords(python::BuiltModel(self).State()); },
      "The up/down split of each state as a read-only record array of 200 rows with the fields "
      "upMass, downMass, probUp and probDown (split.probUp or split['probUp']).");
  // Properties take the same OnBuilt wrapper as methods, so reading settings from an object made
  // by __new__ alone raises TypeError.
  model.def_property_readonly(
      "settings", OnBuilt(&PythonModel::Settings),
      "The model's inputs as a dict: mu, sigma, KK, s, c and d (lists of c(1..s) and d(1..s)), alpha.");

  model.def("maps", OnBuilt(&PythonModel::Maps), py::arg("points"),
            R"(maps(points) -> (numpy.ndarray, numpy.ndarray)

The up and down maps at the points: a tuple (up, down) of float64 arrays shaped as the points.

points is any array-like of numbers from 0 to 1; another value raises ValueError.)");
  // The run draws from the model's one sequence, so path(5) called twice gives different prices;
  // reseed in between repeats the first. The result has one entry more than the steps: path(0) is
  // an array that holds just the starting price.
  model.def("path", OnBuilt(&PythonModel::Path), py::arg("n"), py::arg("initial") = py::none(),
            R"(path(n, initial=None) -> numpy.ndarray[float64]

A price path of n random steps: n + 1 prices KK*x from the price initial (KK/2 by default).

The prices are bit for bit those that pricemaps-batch path n writes for the
same model, seed and initial price. n is a whole number from 0 to 1e12;
initial a price from 0 to KK.)");
  // Example of the sharing: density(10, chains=4) runs chains of 3, 3, 2 and 2 steps. Each chain
  // counts its start but not its last point, so the 200 counts still add up to 10.
  model.def("density", OnBuilt(&PythonModel::Density), py::arg("n"), py::arg("initial") = py::none(),
            py::arg("chains") = 1, py::arg("threads") = py::none(),
            R"(density(n, initial=None, chains=1, threads=None) -> numpy.ndarray[int64]

The visits of each of the 200 price cells in n random steps from initial (KK/2 by default).

An int64 array of 200 counts, cell 1 at position 0: the start point is
counted and the point after the last step is not, as pricemaps-batch density n
counts them.

chains=K shares the n steps out over K independent chains from initial (n/K
each, one more for the first n mod K), run on `threads` threads (None: every
core, one inside a task of a sweep), their counts added: the same counts for
every thread count, and those of pricemaps-batch density n --chains K. Each
chain starts afresh, so the counts hold K starts: a RuntimeWarning says when a
chain is shorter than 100 relaxation times. chains=1 is the one long run.)");
  // The arguments mirror those of density, but the least n is 1 here, since a distance between the
  // target law and no visits would mean a division by zero visits.
  model.def("fit", OnBuilt(&PythonModel::Fit), py::arg("n"), py::arg("initial") = py::none(),
            py::arg("chains") = 1, py::arg("threads") = py::none(),
            R"(fit(n, initial=None, chains=1, threads=None) -> dict

How well the visits of n random steps fit the target law, as pricemaps-batch fit n
(chains and threads as for density).
n is a whole number from 1 to 1e12: the distances of no visits at all measure
nothing, and fit(0) raises ValueError.

A dict with steps, total_variation, kolmogorov and largest_cell_difference.)");
  model.def("check", OnBuilt(&PythonModel::Check),
            R"(check() -> dict

The figures of pricemaps-batch check, as a dict from each figure's name to its value.

Row-sum errors and smallest entries of the three chains, detailed balance and
stationarity residuals, irreducibility and aperiodicity (1 or 0), the maps'
distance from [0, 1], the random map against the chain, the second eigenvalue
modulus and the relaxation time.)");
  // steps counts moves and not prices: the default of 10000 writes 10001 prices. These are drawn
  // from the same sequence as path, so a save changes what the next path returns.
  model.def("save", OnBuilt(&PythonModel::Save), py::arg("path"), py::arg("steps") = 10000,
            py::arg("initial") = py::none(),
            R"(save(path, steps=10000, initial=None) -> None

Writes a run data file as pricemaps-batch save does: the inputs, then steps + 1 prices from initial.

The file is written beside its target under a temporary name and renamed over
it only when complete, so a failure or a Ctrl+C never leaves a partial file
nor destroys an earlier one. A file that cannot be written raises OSError.)");
  model.def("reseed", OnBuilt(&PythonModel::Reseed), py::arg("seed"),
            "reseed(seed) -> None\n\nStarts the model's random sequence afresh from seed, as if the model had been "
            "built with seed=.");
  model.def(
      "passage",
      [](py::handle self, py::handle price, py::handle region) {
        // The chain is taken from the model's State for this call and given to the same function
        // that serves Chain.passage, so the two classes cannot drift apart. In the argument list
        // below, kw_only makes passage(10, "below") a TypeError; region has to be named.
        return python::PassageTimesTo(pricemaps::analysis::ModelCellChain(python::BuiltModel(self).State()), price,
                                      region);
      },
      py::arg("price"), py::kw_only(), py::arg("region") = "cell",
      R"(passage(price, *, region="cell") -> numpy.ndarray[float64]

The mean first-passage times into the cell of price, as pricemaps-batch passage PRICE.

A float64 array of 200: at position k the expected number of steps from cell
k + 1 until the chain first stands in the cell of price (0 in that cell).
region="below" takes every cell at or below the cell of price as the target
(passage PRICE --below: the expected time to fall to price or lower),
region="above" every cell at or above it (0 in the target).
price lies from 0 to KK. When some cells never reach it, ValueError names them.
A time above the largest double (about 1.8e308 steps) is inf, and a
RuntimeWarning says from how many cells; when every cell outside the target
has such a time, ValueError says so.
Every time is right to a few units in its last digit, however small the chances that
decide it (state reduction, which never subtracts).)");
  model.def(
      "hitting",
      [](py::handle self, py::handle low, py::handle high) {
        // low and high go on unread, so the rules that tie them together, low < high and in
        // different cells, are judged in one place for Model and Chain. At KK=20 a cell is 20/200
        // = 0.1 wide, so two prices closer than that can share a cell and be refused.
        return python::HighBeforeLowFrom(pricemaps::analysis::ModelCellChain(python::BuiltModel(self).State()), low,
                                         high);
      },
      py::arg("low"), py::arg("high"),
      R"(hitting(low, high) -> numpy.ndarray[float64]

The probabilities of reaching the cell of high or above before the cell of low or below.

As pricemaps-batch hitting LOW HIGH: a float64 array of 200, 1 at or above the
cell of high, 0 at or below the cell of low. low < high, both from 0 to KK and
in different cells. Every probability is right to a few units in its last digit,
1e-200 and 1 - 1e-12 alike, and none is clamped to [0, 1].)");
  model.def(
      "nstep",
      [](py::handle self, py::handle n, py::handle initial, py::handle threads) {
        // The reference stays valid for the whole call: the caller holds self, and a built model
        // is never rebuilt.
        const pricemaps::ModelState& m = python::BuiltModel(self).State();
        // InitialPrice needs the model as well as the argument, since None stands for KK/2, which
        // is 10 at KK=20. Squaring makes the largest n cheap: 2^40 is about 1.1e12, so some forty
        // doublings cover n up to 1e12.
        return python::LawAfter(pricemaps::analysis::ModelCellChain(m), n, python::InitialPrice(m, initial),
                                threads);
      },
      py::arg("n"), py::arg("initial") = py::none(), py::arg("threads") = py::none(),
      R"(nstep(n, initial=None, threads=None) -> numpy.ndarray[float64]

The law of the cell after n steps from the cell of initial (KK/2 by default), as pricemaps-batch nstep N.

A float64 array of 200 probabilities, exact up to rounding for n from 1 to
1e12 (by repeated squaring of the chain). Its total variation distance to the
target law is 0.5 * abs(law - model.target).sum(). The squarings run on
`threads` threads (None: every core, one inside a task of a sweep; else a
whole number from 1 to 1024): the same law, bit for bit, on any number of
threads, and the same as pricemaps-batch nstep N --threads T.)");
  model.def(
      "mixing",
      [](py::handle self, py::handle eps, py::handle initial, bool fromAll, py::handle threads) {
        const pricemaps::ModelState& m = python::BuiltModel(self).State();
        // initial is read even when from_all=True, so a price outside [0, KK] is refused there
        // too, although the start is then the slowest cell and not this price.
        return python::MixingTimeOf(pricemaps::analysis::ModelCellChain(m), eps, python::InitialPrice(m, initial),
                                    fromAll, threads);
      },
      py::arg("eps") = 0.25, py::arg("initial") = py::none(), py::arg("from_all") = false,
      py::arg("threads") = py::none(),
      R"(mixing(eps=0.25, initial=None, from_all=False, threads=None) -> dict

The mixing time, as pricemaps-batch mixing [EPS] [--from all].

The least n for which the law after n steps from the cell of initial (KK/2 by
default), or with from_all=True from the slowest of all 200 cells, lies within
total variation distance eps (0 < eps < 1) of the target law. A dict with
cell (the start), eps, steps and relaxation_time. A reducible or periodic
chain, or a mixing time beyond 1e12 steps, raises ValueError saying which, and
so does an eps below the smallest distance that can be computed (about 1e-16,
the rounding of the laws): "EPS is below the smallest distance that can be
computed, X". n is found by doubling until within eps, then halving; the
chain's squarings run on `threads` threads as for nstep, the same answer on any.)");
  model.def(
      "__repr__",
      [](py::handle self) -> std::string {
        // repr has to work on a model that was never built, since debuggers and tracebacks print
        // such objects. The isinstance test comes first so that an object of another type falls
        // through to BuiltModel and its TypeError.
        if (py::isinstance<PythonModel>(self) && !python::IsBuiltModel(self)) return "<pricemaps.Model, never built>";
        return python::BuiltModel(self).Repr();
      },
      "The model's inputs as Python text.");
  // With no return type written, the lambda returns by value, so each question gets its own object
  // and nothing is shared between calls from several threads.
  const auto modelChain = [](py::handle self) {
    return pricemaps::analysis::ModelCellChain(python::BuiltModel(self).State());
  };
  const auto modelInitial = [](py::handle self, py::handle initial) {
    return python::InitialPrice(python::BuiltModel(self).State(), initial);
  };
  BindChainQuestions(model, modelChain, modelInitial);
  // Bound apart from the shared questions because a Model already holds the answer: its chain is
  // built in detailed balance with the target law. A Chain has to work its law out from the
  // matrix.
  model.def(
      "stationary", [](py::handle self) { return python::ModelStationary(python::BuiltModel(self).State()); },
      kStationaryDoc);

  using python::PythonChain;
  using python::BuiltChain;
  py::class_<PythonChain> chain(module, "Chain", kChainDoc);
  // As Model: bound under other names first, so that pybind11 takes neither for a constructor, and
  // a Chain made by __new__ alone is refused instead of read.
  chain.def(
      "_build_once",
      [](py::handle self, py::handle matrix, py::handle KK) {
        // The matrix and KK are read and checked while the chain is being constructed, inside the
        // lambda, so a refused matrix leaves the Python object unbuilt, as with Model.
        python::BuildChainOnce(self, [&] { return std::make_unique<PythonChain>(matrix, KK); });
      },
      py::arg("matrix"), py::arg("KK") = 20.0,
      "Chain(matrix, KK=20)\n\nA chain of the 200 cells of [0, KK] from its matrix; built once.");
  chain.def(
      "__getstate__",
      [](py::handle self) {
        const PythonChain& c = BuiltChain(self);
        // Matrix(self) is a read-only view into this chain. The copy gives the state data of its
        // own, so a state that is kept does not depend on the chain it came from.
        return py::make_tuple(c.Matrix(self).attr("copy")(), c.KK());
      },
      "The chain's matrix and KK, for pickle and copy.");
  chain.def(
      "_restore_once",
      [](py::handle self, const py::tuple& state) {
        // The two items must stay in the order that __getstate__ writes them, matrix and then KK.
        // They go through the same constructor as Chain(matrix, KK), so its checks on the rows
        // apply to an unpickled chain as well.
        python::BuildChainOnce(self, [&] { return std::make_unique<PythonChain>(state[0], state[1]); });
      },
      "Rebuilds a pickled chain.");
  // The same renaming as for Model, with the same order: first the special names, then the removal
  // of the helpers.
  chain.attr("__init__") = chain.attr("_build_once");
  chain.attr("__setstate__") = chain.attr("_restore_once");
  py::delattr(chain, "_build_once");
  py::delattr(chain, "_restore_once");
  chain.def_property_readonly(
      "matrix", [](py::handle self) { return BuiltChain(self).Matrix(self); },
      "The chain's 200 x 200 matrix, a read-only view.");
  chain.def_property_readonly(
      "KK", [](py::handle self) { return BuiltChain(self).KK(); },
      "The end of the price range [0, KK] of the 200 cells.");
  // The return type is written out to keep the reference; left to deduction, the lambda would copy
  // the whole CellChain for each question. The reference is good for the call, during which the
  // caller holds self.
  const auto chainCells = [](py::handle self) -> const pricemaps::analysis::CellChain& {
    return BuiltChain(self).Cells();
  };
  // A chain has no ModelState, so the price range comes from Range(). None for initial again means
  // the middle, KK/2, here of the chain's own KK.
  const auto chainInitial = [](py::handle self, py::handle initial) {
    return python::InitialPrice(BuiltChain(self).Range(), initial);
  };
  BindChainQuestions(chain, chainCells, chainInitial);
  chain.def(
      "passage",
      [](py::handle self, py::handle price, py::handle region) {
        // The same function as for Model.passage, only with the stored cells in place of those
        // taken from a model's State. A change to its arguments has to be made at both bindings.
        return python::PassageTimesTo(BuiltChain(self).Cells(), price, region);
      },
      py::arg("price"), py::kw_only(), py::arg("region") = "cell",
      "passage(price, *, region=\"cell\") -> numpy.ndarray[float64]\n\nAs Model.passage, of this chain.");
  chain.def(
      "hitting",
      [](py::handle self, py::handle low, py::handle high) {
        return python::HighBeforeLowFrom(BuiltChain(self).Cells(), low, high);
      },
      py::arg("low"), py::arg("high"), "hitting(low, high) -> numpy.ndarray[float64]\n\nAs Model.hitting, of this chain.");
  chain.def(
      "nstep",
      [](py::handle self, py::handle n, py::handle initial, py::handle threads) {
        const PythonChain& c = BuiltChain(self);
        return python::LawAfter(c.Cells(), n, python::InitialPrice(c.Range(), initial), threads);
      },
      py::arg("n"), py::arg("initial") = py::none(), py::arg("threads") = py::none(),
      "nstep(n, initial=None, threads=None) -> numpy.ndarray[float64]\n\nAs Model.nstep, of this chain.");
  chain.def(
      "mixing",
      [](py::handle self, py::handle eps, py::handle initial, bool fromAll, py::handle threads) {
        const PythonChain& c = BuiltChain(self);
        // The arguments are those of Model.mixing; the distance is measured from this chain's own
        // stationary law, since a Chain carries no target law.
        return python::MixingTimeOf(c.Cells(), eps, python::InitialPrice(c.Range(), initial), fromAll, threads);
      },
      py::arg("eps") = 0.25, py::arg("initial") = py::none(), py::arg("from_all") = false,
      py::arg("threads") = py::none(),
      "mixing(eps=0.25, initial=None, from_all=False, threads=None) -> dict\n\nAs Model.mixing, against this chain's stationary "
      "law.");
  // A law is given only when there is one recurrent class. With two, such as two absorbing cells,
  // every mixture of their laws is stationary, so there is no single answer and the call raises
  // ValueError.
  chain.def(
      "stationary", [](py::handle self) { return python::Stationary(BuiltChain(self).Cells()); }, kStationaryDoc);
  chain.def("__repr__", [](py::handle self) -> std::string {
    if (!python::IsBuiltChain(self)) return "<pricemaps.Chain, never built>";
    // Going through Python's float repr gives the shortest text that reads back as the same
    // number, so the default prints as "pricemaps.Chain(<200 x 200 matrix>, KK=20.0)".
    // std::to_string would round to six decimals.
    return "pricemaps.Chain(<200 x 200 matrix>, KK=" + py::repr(py::float_(BuiltChain(self).KK())).cast<std::string>() +
           ")";
  });

#if PRICEMAPS_FIGURES
  // Both calls add methods to classes that exist already, so they come after the class_ objects
  // above. A build with PRICEMAPS_FIGURES off has neither pricemaps.Figure nor the figure methods,
  // and code that calls them gets an AttributeError.
  python::RegisterFigures(module, model);
  python::RegisterChainFigure(chain);
#endif
  python::RegisterTableColumns(model);

  // Example of a gap: in the series a, b, NaN, c, d with skip_missing=True the transitions are a
  // to b and c to d. The step from b to c is not counted, so transitions is 2 and missing is 1.
  module.def("estimate", &python::EstimateChainOf, py::arg("prices"), py::arg("KK") = 20.0,
             py::arg("skip_missing") = false,
             R"(estimate(prices, KK=20, skip_missing=False) -> dict

The chain that a price series suggests, as pricemaps-batch estimate.

prices is any 1-D array-like of prices from 0 to KK (the range of the model's
200 cells, 20 by default): a NumPy array of any layout and number type, a list,
a pandas column such as frame["Close"]. Each falls in its cell as the model's
own prices do; one that is not a finite number (NaN too) raises ValueError
naming its index, unless skip_missing=True, which skips each NaN as a missing
value and counts no transition across the gap it leaves. A dict with chain (the maximum-likelihood 200 x 200 transition matrix:
row i the transitions out of cell i + 1 over all transitions out of it, a row
never left all 0), counts (the transitions, int64), transitions,
rows_never_left, communicating_classes (the classes that the cells the series
visits form along its steps; more than 1 is a reducible estimate, and a
RuntimeWarning says so) and missing (the NaNs skipped). A price of KK falls in
cell 200. A price outside [0, KK] refuses the series with ValueError.)");
  // The shortest series depends on parts: the homogeneity test needs max(20, 5 * parts)
  // transitions, which is 20 for the default 4 and 30 for 6. At the default the order test's 21 is
  // the stricter, so an unbroken series needs at least 22 prices.
  module.def("assess", &python::Assess, py::arg("prices"), py::arg("KK") = 20.0, py::arg("parts") = 4,
             py::arg("simulate") = 0, py::arg("seed") = py::none(), py::arg("skip_missing") = false,
             R"(assess(prices, KK=20, parts=4, simulate=0, seed=None, skip_missing=False) -> dict

Whether a price series moves as a first-order chain whose transitions stay the same over time,
as pricemaps-batch assess: the chi-square tests of Anderson and Goodman, on the cells of [0, KK].

A dict with order (the cell before against the cell after, for each cell) and homogeneity (the
series cut into parts consecutive parts, each cell's moves in each part against the whole), each
a dict of statistic, df and p_value (from Boost.Math's chi-square law). Sparse tables are pooled
by the rule of pricemaps-batch --help, which fixes df. With simulate=B, each also has
simulated_p_value from B series simulated from the chain the series estimates, and the dict the
seed they drew from (seed=None: drawn from the system's entropy). The prices are read as
estimate reads them: a price that is not a finite number, or outside [0, KK], a series too short (the order test needs
21 transitions, the homogeneity test max(20, 5 parts)) or one whose cells fill no table raises
ValueError saying so; skip_missing=True skips each NaN as a missing value (counted as missing),
and no transition is counted across the gap it leaves.)");
  // Dividing by n and not n - 1 shows on short series: prices 1 and e^2 have logarithms 0 and 2,
  // so mu is 1 and sigma is 1, where n - 1 would give about 1.414.
  module.def("calibrate", &python::CalibrateTo, py::arg("prices"), py::arg("skip_missing") = false,
             R"(calibrate(prices, skip_missing=False) -> dict

The lognormal law that a price series suggests, as pricemaps-batch calibrate.

prices is any 1-D array-like of prices above 0, read as estimate reads it
(skip_missing=True skips NaNs, counted as missing). A
dict with mu and sigma (the mean and the standard deviation, divided by n, of
the natural logarithms, in compensated sums), KK
(a range that holds the series and all but one thousandth of the fitted law),
prices (how many), and settings: Model(**result["settings"]) builds that model.)");

  // The arguments from shape to threads have no default here, so the Python function that calls
  // this must pass each of them. Their names are part of that contract too: a renamed py::arg
  // breaks a call that uses keywords.
  module.def("_calibrate_dynamics", &python::FitDynamicsTo, py::arg("prices"), py::arg("shape"), py::arg("s"),
             py::arg("bootstrap"), py::arg("KK"), py::arg("seed"), py::arg("threads"), py::arg("skip_missing") = false,
             py::arg("first_replicate") = 1, py::arg("given_replicates") = py::none(),
             "The fit of calibrate(prices, dynamics=True, ...) as a dict; calibrate makes it a Fit.");
  // Example of the degrees of freedom: at s=13 a model with one c and one d counts 4 parameters,
  // and one whose bands differ counts 2 + 2 * 13 = 28. Against a free chain with 100 parameters,
  // lr_df is 96 or 72.
  module.def(
      "likelihood",
      [](py::handle prices, const PythonModel& model, bool skipMissing) {
        return python::LikelihoodOf(prices, model.State(), skipMissing);
      },
      py::arg("prices"), py::arg("model"), py::arg("skip_missing") = false,
      R"(likelihood(prices, model, skip_missing=False) -> dict

How well a model's chain explains the transitions of a price series, as
pricemaps-batch likelihood: prices (any 1-D array-like, read as estimate reads
it) fall in the cells of the model's KK. The dict holds log_likelihood (the sum
over the steps of ln P(from, to), conditional on the first price; -inf when a
step has probability 0), mean_log_likelihood (per transition), transitions,
zero_probability_transitions (jumps wider than the band) and
first_zero_probability_index (the index of the price the first of them arrives
at, or None), parameters (the model's: mu, sigma, c and d when every band shares
one c and one d, else 2 + 2 s), free_log_likelihood (the free chain that
estimate gives), free_parameters (for each row left its observed successors
less one), lr_statistic = 2 (free - model), lr_df = free_parameters -
parameters, lr_p_value (the chi-square law; None without a degree of freedom),
aic = 2 k - 2 ln L, bic = k ln(n) - 2 ln L (n the transitions), free_aic and
free_bic. With sparse counts the chi-square law is a poor guide: the bootstrap
of calibrate(..., dynamics=True, bootstrap=B) gives lr_bootstrap_p_value.)");

  module.def(
      "stream_seed",
      [](py::handle seed, py::handle task, py::handle replicate, py::handle chain) {
        // The items of a braced list are evaluated from left to right, so of several bad indices
        // task is refused before replicate and replicate before chain. The order is also that of
        // the levels and must not change, or the seeds of earlier work could not be found again.
        return pricemaps::StreamSeed(python::Seed(seed), {StreamIndex("task", task), StreamIndex("replicate", replicate),
                                                          StreamIndex("chain", chain)});
      },
      py::arg("seed"), py::arg("task") = 0, py::arg("replicate") = 0, py::arg("chain") = 0,
      R"(stream_seed(seed, task=0, replicate=0, chain=0) -> int

The seed of the random stream of one unit of work in the work of seed.

Many-run work (a sweep's tasks, a bootstrap's replicates, independent chains)
gives each unit its own stream by one rule, from the work's seed and the
unit's place (task, replicate, chain): Model(seed=stream_seed(S, task=k))
repeats the model of task k of a sweep of seed S. Index 0 at each level is
the level above itself, so stream_seed(S) is S. The rule, SplitMix64's
finaliser applied level by level, is written in the README.)");
  // A module function and not a method, so settings can be tried before any Model object exists,
  // for instance for all tasks of a sweep before the first one starts.
  module.def("_check_settings", &PythonModel::CheckSettings,
             "Raises the TypeError or ValueError that Model(**settings) would raise, without building the chain.");
  module.def("_entropy_seed", &pricemaps::EntropySeed,
             "A seed drawn from the system's entropy, for work given seed=None.");

  // cancel is meant to be called from another thread, because the thread in run is busy with
  // function() until it returns. That other thread gets its turn since long calls release the
  // interpreter lock, and the call sees the request the next time it polls its token.
  py::class_<PythonCancellation>(module, "_Cancellation",
                                 "A stop request for the long calls that run under it (a sweep's tasks).")
      .def(py::init<>())
      .def("cancel", &PythonCancellation::Cancel, "Asks every long call running under this token to stop.")
      .def_property_readonly("cancelled", &PythonCancellation::Cancelled)
      .def("run", &PythonCancellation::Run, py::arg("function"),
           "Calls function() with this token current on this thread, and a budget of one thread; a long "
           "call inside stops with KeyboardInterrupt when the token is cancelled.");

  // Last, once every call is bound: inspect.signature and help() then show each one's parameters.
  python::GiveSignatures(module);
}
