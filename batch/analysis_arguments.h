#pragma once
// The arguments of the commands that analyse a price series or the model's chain: estimate,
// calibrate, passage, hitting, nstep and mixing. Their options (--column, --skip-missing, --counts,
// --below, --above, --from) are read into the request by their rules (batch/option_table.h); what is read here is
// the words.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pricemaps::batch {

enum class AnalysisKind { Estimate, Calibrate, Likelihood, Passage, Hitting, NStep, Mixing };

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
  // given, else calibrated), the seed of the bootstrap's streams, its threads (0: every core).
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
};

// Reads the words of command `name` (one of the six above) into `request`, which holds what the
// options gave; a usage error throws UsageError "NAME: ...".
void ReadAnalysisWords(const std::string& name, const std::vector<std::string>& words, AnalysisRequest& request);

}  // namespace pricemaps::batch
