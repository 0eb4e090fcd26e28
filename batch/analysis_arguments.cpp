#include "batch/analysis_arguments.h"

#include <cmath>

#include "analysis/law_after_steps.h"
#include "analysis/question_refusals.h"
#include "batch/tool_messages.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

double ParsePrice(const std::string& command, const std::string& what, const std::string& text) {
  const std::optional<double> value = ParseDecimalNumber(text);
  if (!value) throw UsageError{command + ": " + analysis::NotANumberText(what, text)};
  return *value;
}

// The commands that take each option.
const char* OwnerOf(const std::string& option) {
  if (option == "--column") return "estimate and calibrate";
  if (option == "--counts") return "estimate";
  return "mixing";
}

bool Takes(const std::string& option, AnalysisKind kind) {
  if (option == "--column") return kind == AnalysisKind::Estimate || kind == AnalysisKind::Calibrate;
  if (option == "--counts") return kind == AnalysisKind::Estimate;
  return kind == AnalysisKind::Mixing;
}

AnalysisRequest Parse(const std::string& name, const std::vector<std::string>& words,
                      const std::vector<std::string>& options) {
  AnalysisRequest request;
  request.kind = name == "estimate"    ? AnalysisKind::Estimate
                 : name == "calibrate" ? AnalysisKind::Calibrate
                 : name == "passage"   ? AnalysisKind::Passage
                 : name == "hitting"   ? AnalysisKind::Hitting
                 : name == "nstep"     ? AnalysisKind::NStep
                                       : AnalysisKind::Mixing;
  for (std::size_t k = 0; k < options.size(); ++k) {
    const std::string& word = options[k];
    const std::string option = word.substr(0, word.find('='));
    if (!Takes(option, request.kind)) {
      throw UsageError{name + ": " + option + " is an option of " + OwnerOf(option) + " only"};
    }
    const bool hasEquals = word.find('=') != std::string::npos;
    std::string value;
    if (AnalysisOptionTakesValue(option)) {
      if (hasEquals) {
        value = word.substr(word.find('=') + 1);
      } else if (k + 1 < options.size()) {
        value = options[++k];
      } else {
        throw UsageError{name + ": " + option + ": missing value"};
      }
    } else if (hasEquals) {
      throw UsageError{name + ": " + option + " takes no value"};
    }
    if (option == "--column") {
      if (value.empty()) throw UsageError{name + ": --column: the column name is empty"};
      request.column = value;
    } else if (option == "--counts") {
      request.counts = true;
    } else {
      if (value != "all") throw UsageError{name + ": --from " + value + ": the only choice is 'all'"};
      request.fromAll = true;
    }
  }

  auto expect = [&](std::size_t least, std::size_t most, const char* usage) {
    if (words.size() < least || words.size() > most) {
      throw UsageError{name + ": " + (words.size() < least ? "missing argument" : "too many arguments") +
                       " (usage: " + usage + ")"};
    }
  };
  switch (request.kind) {
    case AnalysisKind::Estimate:
    case AnalysisKind::Calibrate:
      expect(1, 1, request.kind == AnalysisKind::Estimate ? "estimate FILE [--column NAME] [--counts]"
                                                          : "calibrate FILE [--column NAME]");
      if (words[0].empty()) throw UsageError{name + ": the file name is empty"};
      request.file = words[0];
      break;
    case AnalysisKind::Passage:
      expect(1, 1, "passage PRICE");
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
    case AnalysisKind::NStep: {
      expect(1, 1, "nstep N");
      const std::optional<double> n = ParseDecimalNumber(words[0]);
      if (!n || *n < 1 || *n != std::floor(*n) || *n > static_cast<double>(analysis::kMostAnalysedSteps)) {
        throw UsageError{name + ": the number of steps must be a whole number from 1 to 1e12, not '" +
                         words[0] + "'"};
      }
      request.steps = static_cast<std::uint64_t>(*n);
      break;
    }
    case AnalysisKind::Mixing:
      expect(0, 1, "mixing [EPS] [--from all]");
      if (!words.empty()) {
        // Its range is the question's rule (analysis/questions/chain_questions.h).
        request.eps = ParseDecimalNumber(words[0]).value_or(NAN);
        request.epsText = words[0];
      }
      break;
  }
  return request;
}

}  // namespace

bool IsAnalysisCommand(const std::string& name) {
  return name == "estimate" || name == "calibrate" || name == "passage" || name == "hitting" ||
         name == "nstep" || name == "mixing";
}

bool IsAnalysisOption(const std::string& option) {
  return option == "--column" || option == "--counts" || option == "--from";
}

bool AnalysisOptionTakesValue(const std::string& option) { return option != "--counts"; }

std::optional<AnalysisRequest> ParseAnalysisArguments(const std::string& name,
                                                      const std::vector<std::string>& words,
                                                      const std::vector<std::string>& options,
                                                      std::string& error) {
  try {
    return Parse(name, words, options);
  } catch (const UsageError& usage) {
    error = usage.message;
    return std::nullopt;
  }
}

}  // namespace pricemaps::batch
