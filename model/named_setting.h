#pragma once
// A model input set by its name, NAME=VALUE, as scripts set them (the batch tool's --set, the
// Python module): mu, sigma, KK, s, c, c1..c50, d, d1..d50 and alpha. Each is taken by the rule the
// windows apply to the same input (model/input_rules.h), against the values the model holds at
// that point, so a sequence of settings means what the same edits in the windows mean:
//   mu, sigma, KK  stored as given; the law they make is judged when it is built
//                  (BuildUsableTargetDistribution), as the lognormal window judges it;
//   s              changed as the c/d design window's "Change s" changes it: a wider band gives the
//                  new columns equal shares of half of what c(1..old s) leave below 1, and d = 0.1;
//                  a fraction is refused rather than cut off;
//   c, d           every c (d) in use, as "Change all c's (d's) to" sets them;
//   cI, dI         one coefficient, I from 1 to 50;
//   alpha          alpha, copied into the alpha function of every state ("Change alpha").
// A refused setting changes nothing.

#include <optional>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

enum class SettingName {
  Mu,
  Sigma,
  KK,
  S,      // s, with new coefficients for a wider band
  AllC,   // c(1..s)
  OneC,   // c(index)
  AllD,   // d(1..s)
  OneD,   // d(index)
  Alpha,  // alpha and every alphaN(i)
};

struct NamedSetting {
  SettingName name = SettingName::Mu;
  int index = 0;  // 1..50 for OneC and OneD
  double value = 0;
  std::string text;  // NAME=VALUE as given, for messages
};

// Reads NAME=VALUE. A name that is not one of the names above, or a value that is not wholly a
// finite decimal number, gives no setting and a message in `error` that starts with the text
// given: "zeta=1: unknown name 'zeta' (...)", "mu=abc: 'abc' is not a finite decimal number",
// "mu=1e-400: '1e-400' underflows: ...".
std::optional<NamedSetting> ParseNamedSetting(std::string_view nameValue, std::string& error);

// Stores the setting when its rule admits the value with the current model values; otherwise
// nothing changes. The refusal's reason starts with the text given and says what the rule asks
// for ("s=0: s must be a whole number from 1 to 50"); its short reason is the window's warning
// ("Problem with value of s  !!!").
Outcome ApplyNamedSetting(ModelState& m, const NamedSetting& setting);

// Both at once: reads NAME=VALUE and applies it. A text that does not read gives a refusal whose
// reason and short reason are the message of ParseNamedSetting.
Outcome ApplyNamedSetting(ModelState& m, std::string_view nameValue);

}  // namespace pricemaps
