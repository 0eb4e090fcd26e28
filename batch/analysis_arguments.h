#pragma once
// The arguments of the commands that analyse a price series, the model's chain or a chain from a
// file: estimate, calibrate, likelihood, assess, passage, hitting, nstep, mixing, stationary and
// classes. Their options are read into the request by their rules (batch/option_table.h); what is
// read here is
// the words.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/first_passage_law.h"
#include "analysis/questions/chain_questions.h"

namespace pricemaps::batch {

enum class AnalysisKind { Estimate, Calibrate, Likelihood, Assess, Passage, Hitting, NStep, Mixing, Stationary, Classes };

// What passage asks: the mean time from every cell, or from the initial price the law of the time
// (--law N), its cumulative at one step (--by N) or its quantiles (--quantiles).
enum class PassageAsk { Mean, Law, By, Quantiles };

struct AnalysisRequest {
  AnalysisKind kind = AnalysisKind::Estimate;
  std::string file;                   // estimate, calibrate: the price series
  std::optional<std::string> column;  // estimate, calibrate: --column NAME or NUMBER
  bool skipMissing = false;           // estimate, calibrate, likelihood: --skip-missing
  // calibrate --dynamics: the fit of mu, sigma, s, c and d to the series' transitions.
  bool dynamics = false;
  bool freeShape = false;             // --shape free (constant: one c and one d for every band)
  int s = 0;                          // --s N, or 0 for --s auto
  int bootstrap = 0;                  // --bootstrap B
  std::string saveFile;               // --save FILE: the fitted model's run data file
  bool dynamicsOptionGiven = false;   // one of --shape, --s, --bootstrap, --save
  // Filled from the whole tool's options when the command runs: the KK a --set gave (kept as
  // given, else calibrated), the seed of the bootstrap's and assess --simulate's streams, its
  // threads (0: every core).
  std::optional<double> givenKK;
  std::uint64_t seed = 0;
  int threads = 0;
  bool counts = false;                // estimate: --counts prints the counts in place of the law
  double price = 0;                   // passage
  bool below = false, above = false;  // passage: --below, --above (into every cell at or below, above)
  double low = 0, high = 0;           // hitting
  std::string priceText, lowText, highText;  // as given, for messages
  std::uint64_t steps = 0;                   // nstep
  double eps = 0.25;                         // mixing: NaN when EPS is no number
  std::string epsText = "0.25";              // as given, for messages
  bool fromAll = false;                      // mixing: --from all
  // passage, hitting, nstep, mixing, stationary, classes: --chain FILE ("-": standard input), the
  // chain asked in place of the model's
  std::optional<std::string> chainFile;
  PassageAsk passageAsk = PassageAsk::Mean;                             // passage: --law, --by, --quantiles
  std::uint64_t passageSteps = 0;                                       // --law N, --by N
  std::vector<double> levels;                                           // --quantiles, as numbers
  std::vector<std::string> levelTexts;                                  // and as given
  int parts = 4;                                                        // assess: --parts K
  std::uint64_t simulations = 0;                                        // assess: --simulate B
};

// passage's target: the cell of PRICE, or with --below or --above the region.
analysis::PassageRegion PassageRegionOf(const AnalysisRequest& request);
// The threads of --threads, or 0 for the default: every core, one inside a task of a sweep.
unsigned ThreadsOf(const AnalysisRequest& request);

// Reads the words of command `name` (one of those above) into `request`, which holds what the
// options gave; a usage error throws UsageError "NAME: ...".
void ReadAnalysisWords(const std::string& name, const std::vector<std::string>& words, AnalysisRequest& request);

}  // namespace pricemaps::batch
