#pragma once
// The model inputs that --set NAME=VALUE changes, checked by the same rules as the parameter
// windows apply to their boxes, against the values the model holds at that point of the options.

#include <optional>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps::batch {

enum class SettingName {
  Mu,
  Sigma,
  KK,
  S,      // s alone; the coefficients stay as they are
  AllC,   // c(1..s)
  OneC,   // c(index)
  AllD,   // d(1..s)
  OneD,   // d(index)
  Alpha,  // alpha and every alphaN(i)
};

struct Setting {
  SettingName name = SettingName::Mu;
  int index = 0;  // 1..50 for OneC and OneD
  double value = 0;
  std::string text;  // NAME=VALUE as given, for messages
};

// Reads NAME=VALUE. A name that is not one of mu, sigma, KK, s, c, cI, d, dI, alpha (I in 1..50),
// or a value that is not wholly a finite decimal number, gives no setting and a message in `error`.
std::optional<Setting> ParseSetting(std::string_view nameValue, std::string& error);

// Stores the setting when the rule of its box admits the value with the current model values;
// otherwise nothing changes and the reason names the setting.
Outcome ApplySetting(ModelState& m, const Setting& setting);

}  // namespace pricemaps::batch
