#pragma once
// The arguments and options of the commands that analyse a price series or the model's chain:
// estimate, calibrate, passage, hitting, nstep and mixing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pricemaps::batch {

enum class AnalysisKind { Estimate, Calibrate, Passage, Hitting, NStep, Mixing };

struct AnalysisRequest {
  AnalysisKind kind = AnalysisKind::Estimate;
  std::string file;                   // estimate, calibrate: the price series
  std::optional<std::string> column;  // estimate, calibrate: --column NAME
  bool counts = false;                // estimate: --counts prints the counts in place of the law
  double price = 0;                   // passage
  double low = 0, high = 0;           // hitting
  std::string priceText, lowText, highText;  // as given, for messages
  std::uint64_t steps = 0;                   // nstep
  double eps = 0.25;                         // mixing: NaN when EPS is no number
  std::string epsText = "0.25";              // as given, for messages
  bool fromAll = false;                      // mixing: --from all
};

bool IsAnalysisCommand(const std::string& name);
// --column, --counts and --from: options of these commands only.
bool IsAnalysisOption(const std::string& option);
bool AnalysisOptionTakesValue(const std::string& option);

// Reads the arguments of command `name` (one for which IsAnalysisCommand holds): its words, and the
// options of the list above in the order given, each followed by its value as a word of its own
// unless given as "--option=VALUE". A usage error gives no request and the message in `error`.
std::optional<AnalysisRequest> ParseAnalysisArguments(const std::string& name,
                                                      const std::vector<std::string>& words,
                                                      const std::vector<std::string>& options,
                                                      std::string& error);

}  // namespace pricemaps::batch
