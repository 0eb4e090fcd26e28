/*
 * Turns a NAME=VALUE text into a change of one model input, in two stages. Parsing splits the
 * text, finds the name and reads the number without consulting a model; applying then judges the
 * value against what the model holds and stores it. Because of this the order of settings matters:
 * c=0.07 passes at s = 13 (sum 0.91) but not at s = 20 (sum 1.4). Messages begin with the given
 * text, so they can be shown alone.
 */
#include "model/named_setting.h"

#include <charconv>

#include "model/band_half_width_change.h"
#include "model/decimal_text.h"
#include "model/input_rules.h"
#include "model/uniform_alpha.h"

namespace pricemaps {
namespace {

// The coefficient index of a name such as "c7": 1..50, or 0 when the rest is not such a number.
int CoefficientIndex(std::string_view digits) {
  int index = 0;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, index);
  // The digits must be used up entirely: "7x" stops at the x and gives 0, and a number too large
  // for an int comes back as an error. "07" still reads as 7.
  if (digits.empty() || result.ec != std::errc() || result.ptr != end) return 0;
  return index >= 1 && index <= kMaxS ? index : 0;
}

// A refusal of the rule, told with the setting as given.
Outcome Refused(const NamedSetting& setting, const Outcome& refusal) {
  // Only the long reason gains the setting's text; the short one stays word for word the window's
  // warning.
  return Outcome::Failure(setting.text + ": " + refusal.reason, refusal.shortReason);
}

std::string ValueProblem(DecimalReading reading, std::string_view valueText) {
  // Built by appending: GCC 12 takes "'" + std::string(...) for an overlapping copy here.
  std::string quoted = "'";
  quoted.append(valueText);
  quoted += '\'';
  switch (reading) {
    case DecimalReading::Underflows:
      return quoted + " underflows: its magnitude is below the smallest a double holds";
    case DecimalReading::Overflows:
      return quoted + " overflows: its magnitude is beyond the largest a double holds";
    // Number is not expected here, since the caller asks only about failed readings.
    case DecimalReading::Number:
    case DecimalReading::NotNumber:
      break;
  }
  return quoted + " is not a finite decimal number";
}

}  // namespace

std::optional<NamedSetting> ParseNamedSetting(std::string_view nameValue, std::string& error) {
  // The first equals sign splits the text, so "mu=1=2" leaves "1=2" as the value text, and "=5"
  // has an empty name, refused below as unknown.
  const std::size_t equals = nameValue.find('=');
  if (equals == std::string_view::npos) {
    error = std::string(nameValue) + ": expected NAME=VALUE";
    return std::nullopt;
  }
  const std::string_view name = nameValue.substr(0, equals);
  const std::string_view valueText = nameValue.substr(equals + 1);

  NamedSetting setting;
  setting.text = std::string(nameValue);
  if (name == "mu") {
    setting.name = SettingName::Mu;
  } else if (name == "sigma") {
    setting.name = SettingName::Sigma;
  } else if (name == "KK") {
    setting.name = SettingName::KK;
  } else if (name == "s") {
    setting.name = SettingName::S;
  } else if (name == "c") {
    setting.name = SettingName::AllC;
  } else if (name == "d") {
    setting.name = SettingName::AllD;
  } else if (name == "alpha") {
    setting.name = SettingName::Alpha;
  } else if (!name.empty() && (name.front() == 'c' || name.front() == 'd') && CoefficientIndex(name.substr(1)) > 0) {
    // This branch needs an index of 1..50, so "c0" and "d51" end as unknown names and the index
    // stays within the coefficient tables.
    setting.name = name.front() == 'c' ? SettingName::OneC : SettingName::OneD;
    setting.index = CoefficientIndex(name.substr(1));
  } else {
    error = setting.text + ": unknown name '" + std::string(name) +
            "' (use mu, sigma, KK, s, c, c1..c50, d, d1..d50 or alpha)";
    return std::nullopt;
  }

  const DecimalReading reading = ReadDecimalNumber(valueText, setting.value);
  if (reading != DecimalReading::Number) {
    error = setting.text + ": " + ValueProblem(reading, valueText);
    return std::nullopt;
  }
  return setting;
}

Outcome ApplyNamedSetting(ModelState& m, const NamedSetting& setting) {
  const double v = setting.value;
  switch (setting.name) {
    case SettingName::Mu:
      m.mu = v;
      break;
    case SettingName::Sigma:
      m.sigma = v;
      break;
    case SettingName::KK:
      m.KK = v;
      break;
    case SettingName::S:
      // A script that asks for a fraction has made a mistake: it is refused rather than cut off.
      if (const Outcome changed = ChangeS(m, v, SFraction::Refused); !changed) {
        return Refused(setting, changed);
      }
      break;
    case SettingName::OneC:
      // With s = 13 and every c at 0.04, c1=0.5 makes the sum 0.98 and is stored; c1=0.6 makes it
      // 1.08 and is refused before anything is written.
      if (Outcome checked = CheckC(m, setting.index, v); !checked) return Refused(setting, checked);
      m.c(setting.index) = v;
      break;
    case SettingName::AllC:
      if (Outcome checked = CheckEveryC(m, v); !checked) return Refused(setting, checked);
      // Slots beyond s keep what they held.
      for (int i = 1; i <= m.s; ++i) m.c(i) = v;
      break;
    case SettingName::OneD:
      if (Outcome checked = CheckD(v); !checked) return Refused(setting, checked);
      m.d(setting.index) = v;
      break;
    case SettingName::AllD:
      if (Outcome checked = CheckEveryD(v); !checked) return Refused(setting, checked);
      for (int i = 1; i <= m.s; ++i) m.d(i) = v;
      break;
    case SettingName::Alpha:
      if (Outcome checked = CheckAlpha(v); !checked) return Refused(setting, checked);
      m.alpha = v;
      // The alpha function holds a value per state, so it must be refilled once alpha is stored,
      // or it would keep the old one.
      CopyAlphaToAlphaFunction(m);
      break;
  }
  return Outcome::Success();
}

Outcome ApplyNamedSetting(ModelState& m, std::string_view nameValue) {
  std::string error;
  const std::optional<NamedSetting> setting = ParseNamedSetting(nameValue, error);
  if (!setting) return Outcome::Failure(error);
  return ApplyNamedSetting(m, *setting);
}

}  // namespace pricemaps
