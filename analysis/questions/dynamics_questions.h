#pragma once
// The questions of how well the model's dynamics describe a price series: the likelihood of the
// series' transitions under a model, and the fit of mu, sigma, s, c and d to them, with every rule
// that decides whether the series can answer. The batch tool (likelihood, calibrate --dynamics)
// and the Python module (pricemaps.likelihood, pricemaps.calibrate(dynamics=True)) read the series
// and write the answer; what lies between is here.

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/chain_likelihood.h"
#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_fit.h"
#include "analysis/log_price_moments.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/price_series_reader.h"
#include "analysis/questions/question_answer.h"
#include "model/model_state.h"

namespace pricemaps::analysis {

// A series kept whole, with its moments taken as it was read: the fit needs both, the moments
// for the lognormal start and the range, the prices for their cells once the range is known.
class KeptSeries : public PriceSink {
 public:
  void Price(double price) override {
    moments.Price(price);
    kept.Price(price);
  }
  void Gap() override {
    moments.Gap();
    kept.Gap();
  }
  LogPriceMoments moments;
  KeptPrices kept;
};

// likelihood: the series' transitions under the model's chain (its cells those of the model's
// KK), beside the free chain. The model's parameters are counted for its shape (ShapeOf).
// Refused: a series without a price, one with a price outside [0, KK] (naming the first), one
// without a transition.
Answer<LikelihoodReport> LikelihoodQuestion(const KeptPrices& series, const ModelState& m);

// plot jumps --series: the series' law of the one-step cell move on the cells of [0, KK]
// (analysis/jump_law.h). Refused as likelihood refuses a series.
Answer<std::vector<double>> SeriesMovesQuestion(const KeptPrices& series, double KK);

struct DynamicsRequest {
  DynamicsShape shape = DynamicsShape::Constant;
  int s = 0;                    // 1..50, or 0 for the s of least BIC
  std::optional<double> KK;     // kept as given, else the calibrated range
  int bootstrap = 0;            // replicates, 0 for none
  std::uint64_t seed = 0;       // of the bootstrap's streams
  std::uint64_t task = 0;       // the place of this fit among many (a sweep's task)
  unsigned threads = 0;         // 0: every core
  // A bootstrap in pieces (see BootstrapOptions): the first replicate this fit runs, and the
  // refits of all replicates run elsewhere, of which the summary is then made.
  std::uint64_t firstReplicate = 1;
  const BootstrapReplicates* givenReplicates = nullptr;
};

struct DynamicsAnswer {
  double KK = 0;
  LognormalFit start;           // today's calibration: where the search starts
  DynamicsFit fit;
  LikelihoodReport report;      // the series under the fitted chain, beside the free chain
  std::optional<DynamicsBootstrap> bootstrap;
  std::uint64_t prices = 0;
};

// calibrate --dynamics. Refused, in this order: no price; a price not above 0 (naming the first);
// a series of one repeated price; a price above the KK given (naming the first); no transition; a
// jump wider than 50 cells, or wider than the s given (naming the price it arrives at); fewer
// transitions than the model has parameters; a law that 200 cells cannot build (no answer). A
// search that does not converge is no answer either; its text gives the best point found. A
// cancelled fit is refused as no answer with the text of StoppedText().
Answer<DynamicsAnswer> DynamicsFitQuestion(const KeptSeries& series, const DynamicsRequest& request,
                                           const WorkControl& control = {});

// The settings that build the fitted model, as the batch tool's options:
// "--set KK=20 --set mu=2.3 --set sigma=1 --set s=13 --set c=0.04 --set d=0.91". The free shape sets
// c=0 first and then c1..cS, so that no intermediate sum of the c's reaches 1.
std::vector<std::string> FittedSettings(const DynamicsFit& fit, double KK);
// The fitted model: the start values with those settings, built (law, chain, maps).
Outcome BuildFittedModel(ModelState& m, const DynamicsFit& fit, double KK);

// The rows both front ends print: a name, a value and, for a fitted parameter, its standard error
// and bootstrap interval; an empty optional is a cell that does not apply.
struct ResultRow {
  std::string name;
  std::optional<double> value;
  std::optional<double> standardError;
  std::optional<double> low;
  std::optional<double> high;
  std::string text;  // the settings row's value, which is no number
};
// likelihood: log_likelihood, mean_log_likelihood, transitions, zero_probability_transitions,
// parameters, free_log_likelihood, free_parameters, lr_statistic, lr_df, lr_p_value, aic, bic,
// free_aic, free_bic.
std::vector<ResultRow> LikelihoodRows(const LikelihoodReport& report);
// calibrate --dynamics: mu, sigma, KK, s, then c and d (constant) or c1..cS and d1..dS (free), a
// parameter the series does not determine with every cell empty; then log_likelihood, aic, bic,
// lr_statistic, lr_df, lr_p_value, lr_bootstrap_p_value (with a bootstrap) and settings.
std::vector<ResultRow> FitRows(const DynamicsAnswer& answer);

}  // namespace pricemaps::analysis
