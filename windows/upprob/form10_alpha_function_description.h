#pragma once
// The description of the alpha-function window's input of a drawn alpha function: a static text
// that "Input "alpha" function" shows.

#include <QString>

#include "windows/common/caption_label.h"
#include "windows/common/form.h"

namespace pricemaps::ui {

class Form10 : public Form {
  Q_OBJECT

 public:
  Form10(WindowRegistry& registry, ModelState& state);

  // The label's text, blanks and all.
  static QString Description();

  CaptionLabel* Label1;
};

}  // namespace pricemaps::ui
