#pragma once

#include "windows/common/form.h"

namespace pricemaps::ui {

// Placeholder until the window is built.
class Form2 : public Form {
  Q_OBJECT

 public:
  Form2(WindowRegistry& registry, ModelState& state) : Form(registry, state) {}
};

}  // namespace pricemaps::ui
