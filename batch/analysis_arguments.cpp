/*
 * Completes a request whose options are already stored: the command's name picks the kind, the
 * kind picks how many words are allowed, and each word becomes a file name, a price, a step count
 * or a tolerance. Options that contradict each other are refused here too, since by now their
 * flags are set. Failures leave by exception. Two small functions then put the region flags and
 * the thread count into the terms of the analysis calls.
 */
#include "batch/analysis_arguments.h"

#include <algorithm>

#include "analysis/question_refusals.h"
#include "batch/command_line.h"
#include "batch/tool_messages.h"
#include "model/decimal_text.h"

namespace pricemaps::batch {
namespace {

// Asks only that the text is a number. A price outside [0, KK] passes, as no KK is looked at here.
double ParsePrice(const std::string& command, const std::string& what, const std::string& text) {
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value) throw UsageError{command + ": " + analysis::NotANumberText(what, text)};
  return *value;
}

}  // namespace

// With both flags set, below would win; ReadAnalysisWords has refused that pair for passage, so
// the order of the tests decides nothing there.
analysis::PassageRegion PassageRegionOf(const AnalysisRequest& request) {
  using Region = analysis::PassageRegion;
  return request.below ? Region::AtOrBelow : request.above ? Region::AtOrAbove : Region::Cell;
}

// The clamp comes before the cast: -1 cast to unsigned would ask for billions of threads, where
// here it gives 0, the default.
unsigned ThreadsOf(const AnalysisRequest& request) { return static_cast<unsigned>(std::max(0, request.threads)); }

void ReadAnalysisWords(const std::string& name, const std::vector<std::string>& words, AnalysisRequest& request) {
  // A name that matches none of the tests becomes Mixing, so a new command needs its own line
  // here.
  request.kind = name == "estimate"     ? AnalysisKind::Estimate
                 : name == "calibrate"  ? AnalysisKind::Calibrate
                 : name == "likelihood" ? AnalysisKind::Likelihood
                 : name == "assess"     ? AnalysisKind::Assess
                 : name == "passage"    ? AnalysisKind::Passage
                 : name == "hitting"    ? AnalysisKind::Hitting
                 : name == "nstep"      ? AnalysisKind::NStep
                 : name == "stationary" ? AnalysisKind::Stationary
                 : name == "classes"    ? AnalysisKind::Classes
                                        : AnalysisKind::Mixing;
  // The cases index words right after this call without looking at its size, so it has to come
  // first in each of them.
  auto expect = [&](std::size_t least, std::size_t most, const std::string& usage) {
    ExpectWords(name, words, least, most, usage);
  };
  switch (request.kind) {
    case AnalysisKind::Estimate:
    case AnalysisKind::Calibrate:
    case AnalysisKind::Likelihood:
      expect(1, 1,
             request.kind == AnalysisKind::Estimate     ? "estimate FILE [--column NAME|NUMBER] [--skip-missing] [--counts]"
             : request.kind == AnalysisKind::Likelihood ? "likelihood FILE [--column NAME|NUMBER] [--skip-missing]"
                                                        : "calibrate FILE [--column NAME|NUMBER] [--skip-missing] [--dynamics ...]");
      request.file = FileNameWord(name, words[0]);
      // So calibrate FILE --s 3 without --dynamics is refused, not run with its --s ignored.
      if (request.dynamicsOptionGiven && !request.dynamics) {
        throw UsageError{name + ": --shape, --s, --bootstrap and --save go with --dynamics"};
      }
      break;
    case AnalysisKind::Assess:
      expect(1, 1, "assess FILE [--column NAME] [--parts K] [--simulate B]");
      request.file = FileNameWord(name, words[0]);
      break;
    case AnalysisKind::Stationary:
    case AnalysisKind::Classes:
      expect(0, 0, name + " [--chain FILE]");
      break;
    case AnalysisKind::Passage:
      expect(1, 1, "passage PRICE [--below | --above] [--law N | --by N | --quantiles Q,...] [--chain FILE]");
      if (request.below && request.above) {
        throw UsageError{name + ": --below and --above exclude each other: the target is one region"};
      }
      request.priceText = words[0];
      request.price = ParsePrice(name, "the price", words[0]);
      break;
    case AnalysisKind::Hitting:
      expect(2, 2, "hitting LOW HIGH");
      request.lowText = words[0];
      request.highText = words[1];
      request.low = ParsePrice(name, "LOW", words[0]);
      request.high = ParsePrice(name, "HIGH", words[1]);
      break;
    case AnalysisKind::NStep:
      expect(1, 1, "nstep N");
      request.steps = StepsWord(name, words[0], 1);
      break;
    case AnalysisKind::Mixing:
      expect(0, 1, "mixing [EPS] [--from all]");
      // Without a word, eps and epsText keep their matching defaults. A word that is no number
      // does not throw here, as a price would.
      if (!words.empty()) {
        // Its range is the question's rule (analysis/questions/chain_questions.h).
        request.eps = ParseDecimalNumber(words[0]).value_or(NAN);
        request.epsText = words[0];
      }
      break;
  }
}

}  // namespace pricemaps::batch
