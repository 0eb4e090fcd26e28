/*
 * Turns a price series into transition counts on the cells of [0, KK] and answers from those
 * counts: the likelihood under a given model, the law of the cell moves, or a fit of the dynamics.
 * Each question runs its refusals first, from an empty series to one without a transition, so the
 * numerical work starts only on counts it can use. The fit takes its start from the lognormal
 * calibration, searches, rebuilds a model from the fitted settings, reports on that model and then
 * runs the bootstrap if one was asked for. The row functions at the end flatten finished answers
 * into named values and compute nothing new.
 */
#include "analysis/questions/dynamics_questions.h"

#include <algorithm>
#include <memory>
#include <string>

#include "analysis/jump_law.h"
#include "analysis/question_refusals.h"
#include "analysis/questions/series_questions.h"
#include "maps/rebuild_model.h"
#include "model/decimal_text.h"
#include "model/named_setting.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"

namespace pricemaps::analysis {
namespace {

// The cells of the prices on [0, KK] and their transitions, no step counted across a gap.
TransitionCounts CountedOnCells(const KeptPrices& series, double KK) {
  // Only KK is set here before the state goes to PriceCell. One cell is pushed for each price, in
  // order, so that the places in gapsBefore still match the cells.
  ModelState range;
  range.KK = KK;
  std::vector<int> cells;
  cells.reserve(series.prices.size());
  for (double price : series.prices) cells.push_back(PriceCell(range, price));
  return CountTransitions(cells, series.gapsBefore);
}

// The first price outside [0, KK], refused as estimate refuses it.
std::optional<Refusal> OutsideRange(const KeptPrices& series, double KK) {
  // The test is negated so that a NaN counts as outside. The post-increment runs only for a price
  // outside, and records the first one's place: with KK = 20 and prices 5, 25, 30 it ends with
  // outside = 2 and first = 1, and the refusal quotes 25.
  std::size_t outside = 0;
  std::size_t first = 0;
  for (std::size_t k = 0; k < series.prices.size(); ++k) {
    const double price = series.prices[k];
    if (!(price >= 0 && price <= KK) && outside++ == 0) first = k;
  }
  if (outside == 0) return std::nullopt;
  return SeriesRefusal(SeriesOutsideRangeText(series.prices[first], KK, outside, series.prices.size()), first);
}

std::string Text(double v) { return ShortestNumberText(v); }

}  // namespace

// The empty series must be refused first, since OutsideRange finds nothing wrong with it. A series
// with no transition gets one of two texts: a single price has no successor, while two or more
// prices are all parted by gaps.
Answer<LikelihoodReport> LikelihoodQuestion(const KeptPrices& series, const ModelState& m) {
  if (series.prices.empty()) return SeriesRefusal(NoPriceText());
  if (std::optional<Refusal> outside = OutsideRange(series, m.KK)) return *outside;
  const TransitionCounts counts = CountedOnCells(series, m.KK);
  if (counts.transitions == 0) return SeriesRefusal(series.prices.size() < 2 ? OnePriceText() : NoTransitionText());
  return ReportLikelihood(counts, LikelihoodUnderModel(counts, m), ModelParameters(ShapeOf(m), m.s));
}

// Applies the same refusals in the same order as LikelihoodQuestion, but needs no model: the range
// comes straight from the caller.
Answer<std::vector<double>> SeriesMovesQuestion(const KeptPrices& series, double KK) {
  if (series.prices.empty()) return SeriesRefusal(NoPriceText());
  if (std::optional<Refusal> outside = OutsideRange(series, KK)) return *outside;
  const TransitionCounts counts = CountedOnCells(series, KK);
  if (counts.transitions == 0) return SeriesRefusal(series.prices.size() < 2 ? OnePriceText() : NoTransitionText());
  return SeriesJumpLaw(counts);
}

// The order matters to whoever applies the list: s comes before the c and d values. A constant
// shape gives six settings, reading band 1 for all bands; a free shape with s = 2 gives nine: KK,
// mu, sigma, s, c=0, c1, c2, d1, d2.
std::vector<std::string> FittedSettings(const DynamicsFit& fit, double KK) {
  const DynamicsParameters& p = fit.parameters;
  std::vector<std::string> settings = {"KK=" + Text(KK), "mu=" + Text(p.mu), "sigma=" + Text(p.sigma),
                                       "s=" + std::to_string(p.s)};
  if (fit.shape == DynamicsShape::Constant) {
    settings.push_back("c=" + Text(p.c(1)));
    settings.push_back("d=" + Text(p.d(1)));
    return settings;
  }
  settings.push_back("c=0");
  // Built by appending: GCC 12 takes a literal + a temporary string for an overlapping copy in a
  // Release build (-Wrestrict).
  for (const char letter : {'c', 'd'}) {
    for (int i = 1; i <= p.s; ++i) {
      std::string setting(1, letter);
      setting.append(std::to_string(i)).append("=").append(Text(letter == 'c' ? p.c(i) : p.d(i)));
      settings.push_back(std::move(setting));
    }
  }
  return settings;
}

// Goes through the same setting texts that the answer prints, so the model reported on is the one
// those options build. The first setting refused ends the work, as does a law that cannot be
// built; m has been changed by then and must not be used as a fitted model. The law is built
// before RebuildModel is called.
Outcome BuildFittedModel(ModelState& m, const DynamicsFit& fit, double KK) {
  SetStartValues(m);
  for (const std::string& setting : FittedSettings(fit, KK)) {
    if (Outcome applied = ApplyNamedSetting(m, setting); !applied) return applied;
  }
  if (Outcome law = BuildUsableTargetDistribution(m); !law) return law;
  RebuildModel(m);
  return Outcome::Success();
}

Answer<DynamicsAnswer> DynamicsFitQuestion(const KeptSeries& series, const DynamicsRequest& request,
                                           const WorkControl& control) {
  const KeptPrices& kept = series.kept;
  // The calibration brings its own refusals, and these come before any check on cells because the
  // range may depend on its result.
  const auto calibration = CalibrateQuestion(series.moments);
  if (!calibration) return calibration.refusal();
  DynamicsAnswer answer;
  answer.prices = kept.prices.size();
  answer.start = calibration->fit;
  answer.KK = request.KK ? *request.KK : calibration->KK;
  // A KK given by the caller replaces the calibrated one, so the prices must be checked against it
  // and the starting law built again for it. Without one, the calibrated range is used as it is.
  if (request.KK) {
    if (std::optional<Refusal> outside = OutsideRange(kept, answer.KK)) return *outside;
    if (Outcome law = BuildCalibratedLaw(answer.start, answer.KK); !law) {
      return NoAnswerRefusal(CalibratedLawRefusedText(answer.start, answer.KK, law.reason));
    }
  }
  const TransitionCounts counts = CountedOnCells(kept, answer.KK);
  if (counts.transitions == 0) return SeriesRefusal(kept.prices.size() < 2 ? OnePriceText() : NoTransitionText());
  // This limit holds whatever s was asked for, and comes first, so a jump beyond it is refused
  // with the general limit in the text and not the requested s.
  if (counts.widestJump > kLargestFittedS) {
    return SeriesRefusal(JumpWiderThanBandsText(kept.prices[counts.widestJumpPlace], counts.widestJump,
                                                kLargestFittedS),
                         counts.widestJumpPlace);
  }
  // Zero means that s is still to be chosen and skips this check. With a widest jump of 7, a
  // request for s = 5 is refused here, while s = 0 goes on.
  if (request.s != 0 && request.s < counts.widestJump) {
    return SeriesRefusal(JumpWiderThanBandsText(kept.prices[counts.widestJumpPlace], counts.widestJump, request.s),
                         counts.widestJumpPlace);
  }
  // When s is open, the count uses the smallest s that covers the widest jump, so a jump of 7
  // counts the parameters for s = 7. The floor of 1 matters when every transition stays in its
  // cell and the widest jump is 0.
  const int fewest = ModelParameters(request.shape, request.s != 0 ? request.s : std::max(1, counts.widestJump));
  if (counts.transitions < static_cast<std::uint64_t>(fewest)) {
    return SeriesRefusal(FewerTransitionsThanParametersText(counts.transitions, fewest));
  }

  // Built once from the counts and shared by the search and the bootstrap.
  const DynamicsLikelihood likelihood(counts, answer.KK);
  DynamicsFitOptions options;
  options.shape = request.shape;
  options.s = request.s;
  options.start.mu = answer.start.mu;
  options.start.sigma = answer.start.sigma;
  options.threads = request.threads;
  answer.fit = FitDynamics(likelihood, options, control);
  // Both outcomes must be handled before the fitted model is built: a cancelled search gives no
  // settings to the caller, an unconverged one quotes its best point.
  if (answer.fit.status == DynamicsFit::Status::Cancelled) return NoAnswerRefusal(StoppedText());
  if (answer.fit.status == DynamicsFit::Status::NotConverged) {
    std::string best;
    // Each setting adds a leading space, which substr(1) drops below. The list is not empty, so
    // there is a first character to drop.
    for (const std::string& setting : FittedSettings(answer.fit, answer.KK)) best += " --set " + setting;
    return NoAnswerRefusal(NotConvergedText(best.substr(1), answer.fit.logLikelihood, answer.fit.evaluations));
  }
  auto fitted = std::make_unique<ModelState>();
  if (Outcome built = BuildFittedModel(*fitted, answer.fit, answer.KK); !built) {
    return NoAnswerRefusal(FittedModelRefusedText(built.reason));
  }
  // The likelihood is taken again under the rebuilt model, while the number of parameters comes
  // from the fit.
  answer.report = ReportLikelihood(counts, LikelihoodUnderModel(counts, *fitted), answer.fit.parameterCount);
  if (request.bootstrap > 0) {
    BootstrapOptions bootstrap;
    bootstrap.replicates = request.bootstrap;
    bootstrap.seed = request.seed;
    bootstrap.task = request.task;
    bootstrap.threads = request.threads;
    bootstrap.firstReplicate = request.firstReplicate;
    bootstrap.given = request.givenReplicates;
    answer.bootstrap = BootstrapDynamics(likelihood, answer.fit, bootstrap, control);
    // A bootstrap stopped midway discards the whole answer, the finished fit included.
    if (answer.bootstrap->cancelled) return NoAnswerRefusal(StoppedText());
  }
  return answer;
}

std::vector<ResultRow> LikelihoodRows(const LikelihoodReport& report) {
  auto row = [](const char* name, std::optional<double> value) {
    ResultRow r;
    r.name = name;
    r.value = value;
    return r;
  };
  // Counts become doubles because a row holds a double; they stay exact up to 2^53.
  const SeriesLikelihood& model = report.model;
  return {
      row("log_likelihood", model.logLikelihood),
      row("mean_log_likelihood", model.meanLogLikelihood),
      row("transitions", static_cast<double>(model.transitions)),
      row("zero_probability_transitions", static_cast<double>(model.zeroProbabilityTransitions)),
      row("parameters", report.modelParameters),
      row("free_log_likelihood", report.freeLogLikelihood),
      row("free_parameters", report.freeParameters),
      row("lr_statistic", report.test.statistic),
      row("lr_df", report.test.degreesOfFreedom),
      row("lr_p_value", report.test.pValue),
      row("aic", report.modelCriteria.aic),
      row("bic", report.modelCriteria.bic),
      row("free_aic", report.freeCriteria.aic),
      row("free_bic", report.freeCriteria.bic),
  };
}

// Walks the parameter table in its order and slips KK and s in after the second entry, so it
// relies on mu and sigma being the first two.
std::vector<ResultRow> FitRows(const DynamicsAnswer& answer) {
  const DynamicsFit& fit = answer.fit;
  std::vector<ResultRow> rows;
  auto plain = [&](const std::string& name, std::optional<double> value) {
    ResultRow r;
    r.name = name;
    r.value = value;
    rows.push_back(r);
  };
  for (std::size_t j = 0; j < fit.table.size(); ++j) {
    const FittedParameter& parameter = fit.table[j];
    ResultRow r;
    r.name = parameter.name;
    // An undetermined parameter still gets its row, with the name alone, so the rows keep their
    // places.
    if (parameter.determined) {
      r.value = parameter.value;
      r.standardError = parameter.standardError;
      // Intervals are matched to parameters by index. One may be absent because there was no
      // bootstrap, because the list is shorter, or because that parameter has none; low and high
      // then stay empty.
      if (answer.bootstrap && j < answer.bootstrap->intervals.size() && answer.bootstrap->intervals[j]) {
        r.low = answer.bootstrap->intervals[j]->first;
        r.high = answer.bootstrap->intervals[j]->second;
      }
    }
    rows.push_back(r);
    // KK and s follow sigma: fixed before the fit, and chosen among models.
    if (j == 1) {
      plain("KK", answer.KK);
      plain("s", fit.parameters.s);
    }
  }
  plain("log_likelihood", fit.logLikelihood);
  plain("aic", answer.report.modelCriteria.aic);
  plain("bic", answer.report.modelCriteria.bic);
  plain("lr_statistic", answer.report.test.statistic);
  plain("lr_df", answer.report.test.degreesOfFreedom);
  plain("lr_p_value", answer.report.test.pValue);
  // This row exists only with a bootstrap, so readers should find rows by name, not by position
  // from the end.
  if (answer.bootstrap) plain("lr_bootstrap_p_value", answer.bootstrap->pValue);
  ResultRow settings;
  settings.name = "settings";
  // The separator depends on whether the text is still empty, which gives "--set KK=20 --set
  // mu=2.3" with no leading space.
  for (const std::string& setting : FittedSettings(fit, answer.KK)) {
    settings.text += (settings.text.empty() ? "--set " : " --set ") + setting;
  }
  rows.push_back(settings);
  return rows;
}

}  // namespace pricemaps::analysis
