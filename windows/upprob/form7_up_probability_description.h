#pragma once
// The description of the up-probability window's input of a drawn "prob. up" function: a static
// text that "Input "prob. up" function" shows, placed where the system puts a new window.

#include <QString>

#include "windows/common/caption_label.h"
#include "windows/common/form.h"

namespace pricemaps::ui {

class Form7 : public Form {
  Q_OBJECT

 public:
  Form7(WindowRegistry& registry, ModelState& state);

  // The label's text, blanks and all.
  static QString Description();

  CaptionLabel* Label1;
};

}  // namespace pricemaps::ui
