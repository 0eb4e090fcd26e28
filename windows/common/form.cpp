#include "windows/common/form.h"

#include <QCloseEvent>

#include "windows/common/figure_actions.h"
#include "windows/common/geometry.h"

namespace pricemaps::ui {

Form::Form(WindowRegistry& registry, ModelState& state)
    : QWidget(nullptr), registry_(registry), m_(state) {
  // The registry decides when a window is destroyed; Qt must not delete it on its own.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAttribute(Qt::WA_QuitOnClose, true);
  setFont(SansFont(8.25, false));
  // The figures of the window, if it has any, are saved and copied by the keyboard.
  AddFigureShortcuts(this);
}

Form::~Form() {
  // A form deleted while still registered (only the registry's own destructor does that) must
  // not stay behind as a dangling entry.
  if (!unloaded_) registry_.Forget(*this);
}

void Form::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!unloaded_) registry_.Unload(*this);
}

WindowRegistry::~WindowRegistry() {
  // Take the forms out first, so their destructors find nothing left to forget.
  std::vector<Form*> left;
  for (auto& [type, form] : forms_) {
    form->unloaded_ = true;
    left.push_back(form);
  }
  forms_.clear();
  for (Form* form : left) delete form;
  for (const QPointer<Form>& form : closing_) delete form.data();
  closing_.clear();
}

void WindowRegistry::ShowForm(Form& form) {
  // A window that is shown now comes up on top anyway; one already open is brought to the front,
  // out of the task bar if the user had minimised it.
  const bool wasVisible = form.isVisible();
  if (form.isMinimized()) form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
  form.show();
  if (wasVisible) form.raise();
  form.activateWindow();
}

void WindowRegistry::CloseForm(Form& form) {
  // close() sends the close event (which unloads) and lets Qt end the program when this was the
  // last visible window.
  form.close();
  if (!form.unloaded_) Unload(form);
}

void WindowRegistry::Unload(Form& form) {
  if (form.unloaded_) return;
  form.unloaded_ = true;
  form.FormUnload();
  Forget(form);
  form.hide();
  // The form may be closing itself from inside one of its handlers: destroy it only once that
  // handler has returned to the event loop.
  std::erase_if(closing_, [](const QPointer<Form>& f) { return f.isNull(); });
  closing_.emplace_back(&form);
  form.deleteLater();
}

void WindowRegistry::Forget(Form& form) {
  for (auto it = forms_.begin(); it != forms_.end(); ++it) {
    if (it->second == &form) {
      forms_.erase(it);
      return;
    }
  }
}

}  // namespace pricemaps::ui
