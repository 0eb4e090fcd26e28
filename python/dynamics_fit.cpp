/*
 * Both calls here go one way: the Python arguments and prices are read with the interpreter lock
 * held, the question runs without it on C++ values, and its refusal is raised or its answer packed
 * into a dict once the lock is back. The record of how the prices were read is kept to the end,
 * because it turns a place in the series back into a row of the caller's array and counts the
 * values skipped. A dynamics fit can also be cancelled, and can hand out or take in the replicates
 * of a bootstrap.
 */
#include "python/dynamics_fit.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "analysis/price_series_reader.h"
#include "analysis/questions/dynamics_questions.h"
#include "model/cancellation.h"
#include "model/random_streams.h"
#include "model/work_cancelled.h"
#include "python/call_arguments.h"
#include "python/price_series.h"
#include "python/question_refusal.h"
#include "python/without_interpreter_lock.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

// An empty optional becomes None, so a row or test without a figure still has its place in the
// result.
py::object Optional(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// A whole number argument from `least` to `most`; refused naming it, with TypeError for what is
// no whole number's type (a float, a str, a bool) and ValueError for one out of range.
int WholeNumber(const char* name, py::handle value, int least, int most, const char* rule) {
  // A Python bool has __index__ too, so it is excluded by hand, or True would pass as 1. A float
  // has none and counts as the wrong type, even 3.0.
  const bool whole = !py::isinstance<py::bool_>(value) && py::hasattr(value, "__index__");
  if (whole) {
    // PyNumber_Index returns a new reference, which the steal takes over; null means that
    // __index__ itself raised, and that error is passed on.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    int overflow = 0;
    // An int too large for long long, such as 10**30, sets overflow instead of raising, so it
    // falls through to the same ValueError as any number out of range.
    const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow == 0 && n >= least && n <= most) return static_cast<int>(n);
  }
  const std::string message = std::string(name) + "=" + py::repr(value).cast<std::string>() + ": " + rule;
  if (!whole) throw py::type_error(message);
  throw py::value_error(message);
}

// The keyword value of one --set text NAME=VALUE: an int for s, else a float.
void AddSetting(py::dict& settings, const std::string& setting) {
  // The split is at the first '=': "s=3" gives the key s and the int 3. The text must hold an '='
  // with a number after it, since stoi and stod throw on text that starts with none.
  const std::size_t equals = setting.find('=');
  const std::string name = setting.substr(0, equals);
  const std::string value = setting.substr(equals + 1);
  if (name == "s") {
    settings[py::str(name)] = std::stoi(value);
  } else {
    settings[py::str(name)] = std::stod(value);
  }
}

}  // namespace

py::dict FitDynamicsTo(py::handle pricesValue, py::handle shapeValue, py::handle sValue, py::handle bootstrapValue,
                       py::handle KKValue, py::handle seedValue, py::handle threadsValue, bool skipMissing,
                       std::uint64_t firstReplicate, py::handle givenReplicates) {
  analysis::DynamicsRequest request;
  // str() accepts any object, so the type is tested apart from the text: an object that merely
  // prints as "free" is still refused, with TypeError.
  const std::string shape = py::str(shapeValue).cast<std::string>();
  if (!py::isinstance<py::str>(shapeValue) || (shape != "constant" && shape != "free")) {
    const std::string message = "shape=" + py::repr(shapeValue).cast<std::string>() + ": one of 'constant', 'free'";
    if (!py::isinstance<py::str>(shapeValue)) throw py::type_error(message);
    throw py::value_error(message);
  }
  request.shape = shape == "free" ? analysis::DynamicsShape::Free : analysis::DynamicsShape::Constant;
  // 'auto' leaves request.s as the request was made, which is how the question sees that no s was
  // fixed.
  if (!(py::isinstance<py::str>(sValue) && sValue.cast<std::string>() == "auto")) {
    request.s = WholeNumber("s", sValue, 1, kMaxS, "a whole number from 1 to 50, or 'auto'");
  }
  request.bootstrap = WholeNumber("bootstrap", bootstrapValue, 0, analysis::kMostBootstrapReplicates,
                                  "a whole number of replicates from 0 (none) to 1000000");
  if (!KKValue.is_none()) {
    // KK by the rule of the setting KK, as Model(KK=...) takes it.
    auto m = std::make_unique<ModelState>();
    // This state exists only to run the setting's rule; its KK is taken and the rest is dropped.
    SetStartValues(*m);
    ApplyKeywordSetting(*m, "KK", KKValue);
    request.KK = m->KK;
  }
  // A seed drawn here is kept in the request and returned in the dict, so that a run without a
  // seed can be repeated.
  request.seed = seedValue.is_none() ? EntropySeed() : Seed(seedValue);
  request.threads = static_cast<unsigned>(Threads(threadsValue));
  request.firstReplicate = firstReplicate < 1 ? 1 : firstReplicate;
  // The request keeps only a pointer to these replicates, so they are declared outside the branch
  // and outlive the question.
  analysis::BootstrapReplicates given;
  if (!givenReplicates.is_none()) {
    const py::dict replicates = py::reinterpret_borrow<py::dict>(givenReplicates);
    auto valuesOf = [](py::handle list) {
      std::vector<double> values;
      for (const py::handle value : list) values.push_back(value.cast<double>());
      return values;
    };
    // The lists are copied into C++ vectors now, because Python objects must not be touched once
    // the lock is released.
    for (const py::handle estimates : replicates["estimates"]) given.estimates.push_back(valuesOf(estimates));
    given.statistics = valuesOf(replicates["statistics"]);
    for (const py::handle converged : replicates["converged"]) given.converged.push_back(converged.cast<bool>() ? 1 : 0);
    request.givenReplicates = &given;
  }

  const PriceArray prices = Prices(pricesValue);
  analysis::KeptSeries series;
  const analysis::SeriesRead read = Read("calibrate", prices, series, skipMissing);
  std::optional<analysis::Answer<analysis::DynamicsAnswer>> answer;
  bool cancelled = false;
  {
    WithoutInterpreterLock unlocked;
    const CancellationToken& token = CurrentCancellation();
    analysis::WorkControl control;
    control.cancelled = [&token] { return token.Cancelled(); };
    answer.emplace(analysis::DynamicsFitQuestion(series, request, control));
    cancelled = token.Cancelled();
  }
  // Cancellation is looked at before the answer, so whatever a stopped fit returned is never
  // handed on as a result.
  if (cancelled) throw WorkCancelled();
  if (!*answer) RaiseRefusalAtRow("calibrate", (*answer).refusal(), read);
  const analysis::DynamicsAnswer& fit = **answer;

  py::dict settings;
  for (const std::string& setting : analysis::FittedSettings(fit.fit, fit.KK)) AddSetting(settings, setting);
  py::list rows;
  for (const analysis::ResultRow& row : analysis::FitRows(fit)) {
    // A row with text gives that text as its value; only a row without text gives its number, or
    // None.
    const py::object value = row.text.empty() ? Optional(row.value) : py::object(py::str(row.text));
    rows.append(py::make_tuple(row.name, value, Optional(row.standardError), Optional(row.low), Optional(row.high)));
  }
  py::dict test;
  test["lr_statistic"] = fit.report.test.statistic;
  test["lr_df"] = fit.report.test.degreesOfFreedom;
  test["lr_p_value"] = Optional(fit.report.test.pValue);
  test["lr_bootstrap_p_value"] = fit.bootstrap ? Optional(fit.bootstrap->pValue) : py::object(py::none());
  py::list notes;
  for (const std::string& note : fit.fit.notes) notes.append(note);
  // This one note is left out by its exact wording, so the text here must stay the same as the one
  // the fit writes.
  if (!fit.fit.standardErrorNote.empty() && fit.fit.standardErrorNote != "standard errors were not asked for") {
    notes.append(fit.fit.standardErrorNote);
  }
  py::dict result;
  result["settings"] = settings;
  result["rows"] = rows;
  result["log_likelihood"] = fit.fit.logLikelihood;
  result["test"] = test;
  result["notes"] = notes;
  result["seed"] = py::int_(request.seed);
  result["evaluations"] = fit.fit.evaluations;
  result["missing"] = read.skipped;
  // These are the three keys read from givenReplicates above, so the pieces of a split bootstrap
  // can be joined list by list and passed back in.
  if (fit.bootstrap) {
    py::dict replicates;
    auto listOf = [](const std::vector<double>& values) {
      py::list list;
      for (const double value : values) list.append(value);
      return list;
    };
    py::list estimates;
    for (const std::vector<double>& e : fit.bootstrap->estimates) estimates.append(listOf(e));
    replicates["estimates"] = estimates;
    replicates["statistics"] = listOf(fit.bootstrap->statistics);
    py::list converged;
    for (const char c : fit.bootstrap->converged) converged.append(c != 0);
    replicates["converged"] = converged;
    result["replicates"] = replicates;
  }
  return result;
}

// The model is read while the lock is released, so the caller must keep m alive and unchanged
// until this returns.
py::dict LikelihoodOf(py::handle pricesValue, const ModelState& m, bool skipMissing) {
  const PriceArray prices = Prices(pricesValue);
  analysis::KeptPrices kept;
  const analysis::SeriesRead read = Read("likelihood", prices, kept, skipMissing);
  std::optional<analysis::Answer<analysis::LikelihoodReport>> report;
  {
    WithoutInterpreterLock unlocked;
    report.emplace(analysis::LikelihoodQuestion(kept, m));
  }
  if (!*report) RaiseRefusalAtRow("likelihood", (*report).refusal(), read);
  py::dict result;
  for (const analysis::ResultRow& row : analysis::LikelihoodRows(**report)) {
    // Row values are doubles; the counts among them are named here so that Python gets 12 and not
    // 12.0. A count without a value becomes None like any other row.
    const bool whole = row.name == "transitions" || row.name == "zero_probability_transitions" ||
                       row.name == "parameters" || row.name == "free_parameters" || row.name == "lr_df";
    if (whole && row.value) {
      result[py::str(row.name)] = static_cast<long long>(*row.value);
    } else {
      result[py::str(row.name)] = Optional(row.value);
    }
  }
  const std::optional<std::size_t> first = (**report).model.firstZeroPlace;
  // The place among the prices read is a row of the array once the skipped rows are counted.
  result["first_zero_probability_index"] =
      first ? py::object(py::int_(read.lines.LineOf(*first) - 1)) : py::object(py::none());
  result["missing"] = read.skipped;
  return result;
}

}  // namespace pricemaps::python
