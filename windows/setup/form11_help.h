#pragma once

#include "windows/common/form.h"

namespace pricemaps::ui {

// Placeholder until the window is built.
class Form11 : public Form {
  Q_OBJECT

 public:
  Form11(WindowRegistry& registry, ModelState& state) : Form(registry, state) {}
};

}  // namespace pricemaps::ui
