/*
 * Turns one NAME=VALUE word into a change of the model in two stages. ParseSetting looks only at
 * the text and yields a Setting with the name, the index and the number; ApplySetting then tests
 * that number against the model as it stands and assigns it. Because the second stage reads values
 * that earlier settings left behind, such as s for a common c, the settings must be applied in the
 * order given. Failures in either stage come back as messages that quote the user's own words.
 */
#include "batch/model_settings.h"

#include <charconv>

#include "model/input_rules.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

// The coefficient index of a name such as "c7": 1..50, or 0 when the rest is not such a number.
int CoefficientIndex(std::string_view digits) {
  int index = 0;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, index);
  // std::from_chars stops at the first character that is no digit, so "7x" is caught by the end
  // test, and a number too large for an int by the error code. It takes neither a leading plus nor
  // a space, but it does take leading zeros, so "07" gives 7.
  if (digits.empty() || result.ec != std::errc() || result.ptr != end) return 0;
  return index >= 1 && index <= kMaxS ? index : 0;
}

Outcome Refused(const Setting& setting, const std::string& why) {
  return Outcome::Failure("--set " + setting.text + ": " + why);
}

}  // namespace

// Splits at the first equals sign, so a second one stays in the value and fails there as no
// number. "c7=0.05" gives OneC with index 7 and value 0.05. On failure the result is empty and the
// reason is in error; on success error is left as it was.
std::optional<Setting> ParseSetting(std::string_view nameValue, std::string& error) {
  const std::size_t equals = nameValue.find('=');
  if (equals == std::string_view::npos) {
    error = "--set " + std::string(nameValue) + ": expected NAME=VALUE";
    return std::nullopt;
  }
  const std::string_view name = nameValue.substr(0, equals);
  const std::string_view valueText = nameValue.substr(equals + 1);

  Setting setting;
  // Kept word for word because Refused quotes it later, when the caller's argument may be gone.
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
    // The bare names "c" and "d" were taken above, so here a number has to follow the letter;
    // index 0 stands for no valid number and falls through to the unknown name.
    setting.name = SettingName::Alpha;
  } else if (!name.empty() && (name.front() == 'c' || name.front() == 'd') && CoefficientIndex(name.substr(1)) > 0) {
    setting.name = name.front() == 'c' ? SettingName::OneC : SettingName::OneD;
    setting.index = CoefficientIndex(name.substr(1));
  } else {
    error = "--set " + setting.text + ": unknown name '" + std::string(name) +
            "' (use mu, sigma, KK, s, c, c1..c50, d, d1..d50 or alpha)";
    return std::nullopt;
  }

  // Read after the name is known, so a word with both parts wrong is reported for its name.
  const std::optional<double> value = ParseDecimalNumber(valueText);
  if (!value) {
    error = "--set " + setting.text + ": '" + std::string(valueText) + "' is not a finite decimal number";
    return std::nullopt;
  }
  setting.value = *value;
  return setting;
}

// In the cases that have a rule the check comes before the assignment, so a refused value is not
// stored. mu, sigma and KK are stored unchecked here, since the law depends on all three together
// and an intermediate combination need not be a valid one.
Outcome ApplySetting(ModelState& m, const Setting& setting) {
  // The decisions are those of the parameter windows; the messages name the setting and say what
  // the rule asks for.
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
      // The graphical design window's range; a fraction is refused rather than cut off.
      if (!CheckS(v, kDesignedSBelow, SFraction::Refused)) {
        return Refused(setting, "s must be a whole number from 1 to 50");
      }
      // The range was tested first without the model, so a refusal here can be put down to the sum
      // of the coefficients and gets its own message.
      if (!CheckS(m, v, kDesignedSBelow, SFraction::Refused)) {
        return Refused(setting, "c(1) + ... + c(" + std::to_string(SOf(v)) + ") would not stay below 1");
      }
      m.s = SOf(v);
      break;
    case SettingName::OneC:
      if (!CheckC(m, setting.index, v)) {
        // CheckC gives one answer for two rules; a negative value is told apart here, and any
        // other refusal is reported as the sum. With thirteen c of 0.04, c3=0.6 would make the sum
        // 0.52 - 0.04 + 0.6 = 1.08.
        if (v < 0) return Refused(setting, "c(" + std::to_string(setting.index) + ") must not be negative");
        return Refused(setting, "c(1) + ... + c(" + std::to_string(m.s) + ") would not stay below 1");
      }
      m.c(setting.index) = v;
      break;
    case SettingName::AllC:
      if (!CheckEveryC(m, v)) {
        return Refused(setting, "the common c must be above 0 with c*s below 1 (s = " +
                                    std::to_string(m.s) + ")");
      }
      // Only the first s coefficients are written; those above s keep their values, so a later,
      // larger s does not find the common value there.
      for (int i = 1; i <= m.s; ++i) m.c(i) = v;
      break;
    case SettingName::OneD:
      if (!CheckD(v)) return Refused(setting, "d must lie strictly between 0 and 1");
      m.d(setting.index) = v;
      break;
    case SettingName::AllD:
      if (!CheckEveryD(v)) return Refused(setting, "d must lie strictly between 0 and 1");
      for (int i = 1; i <= m.s; ++i) m.d(i) = v;
      break;
    case SettingName::Alpha:
      if (!CheckAlpha(v)) return Refused(setting, "alpha must lie strictly between 0 and 1");
      m.alpha = v;
      // alphaN holds one value for each of the NN states, so a common alpha has to overwrite them
      // all, including values that a loaded file brought.
      for (int i = 1; i <= NN; ++i) m.alphaN(i) = m.alpha;
      break;
  }
  return Outcome::Success();
}

}  // namespace pricemaps::batch
