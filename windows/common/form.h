#pragma once
// The base of every window and the registry that owns the windows.
//
// Touching a window that is not loaded loads it (its FormLoad runs) without showing it; showing
// it loads it if needed; closing it, by code or by its close box, runs FormUnload and destroys it,
// and the next touch loads it afresh. The process ends when the last visible window closes.

#include <QPointer>
#include <QWidget>
#include <map>
#include <typeindex>
#include <vector>

#include "model/model_state.h"
#include "windows/common/screen_fit.h"

namespace pricemaps::ui {

class WindowRegistry;

// Every window starts with the windows' default font ("MS Sans Serif" 8.25 pt, not bold) and is
// a top-level widget that the registry alone creates and destroys.
class Form : public QWidget {
  Q_OBJECT

 public:
  Form(WindowRegistry& registry, ModelState& state);
  ~Form() override;

  virtual void FormLoad() {}
  virtual void FormUnload() {}

  // The model the window shows, for what reads it from outside (a figure saved with axes in
  // price reads KK).
  const ModelState& Model() const { return m_; }

 protected:
  // Moves on to window Next: shows it (loading it if needed), then closes this one, so the program
  // never passes through a moment without a visible window (which would end it).
  template <class Next>
  Next& GoTo();

  void closeEvent(QCloseEvent* event) override;

  WindowRegistry& registry_;
  ModelState& m_;

 private:
  friend class WindowRegistry;
  bool unloaded_ = false;
};

class WindowRegistry {
 public:
  explicit WindowRegistry(ModelState& state) : state_(state) {}
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  ModelState& State() { return state_; }

  // The loaded instance of F, loading it (without showing it) when there is none.
  template <class F>
  F& Get() {
    if (F* f = Find<F>()) return *f;
    auto* f = new F(*this, state_);
    forms_[std::type_index(typeid(F))] = f;
    // Laid out at its design size; shrunk now, before anything is drawn, if the screen is smaller.
    FitToScreen(f);
    f->FormLoad();
    return *f;
  }

  // Loads F if needed, shows it modeless and brings it to the front.
  template <class F>
  F& Show() {
    F& f = Get<F>();
    ShowForm(f);
    return f;
  }

  // Closes F if it is loaded: FormUnload runs and the instance is destroyed.
  template <class F>
  void Close() {
    if (F* f = Find<F>()) CloseForm(*f);
  }

  template <class F>
  F* Find() const {
    auto it = forms_.find(std::type_index(typeid(F)));
    return it == forms_.end() ? nullptr : static_cast<F*>(it->second);
  }

  template <class F>
  bool IsLoaded() const {
    return Find<F>() != nullptr;
  }

  // Loaded and visible (a loaded window may be hidden: touched but never shown).
  template <class F>
  bool IsShown() const {
    const F* f = Find<F>();
    return f != nullptr && f->isVisible();
  }

  // Number of loaded windows.
  int LoadedCount() const { return static_cast<int>(forms_.size()); }

 private:
  friend class Form;
  void ShowForm(Form& form);
  void CloseForm(Form& form);
  // Runs the unload of a closing form, forgets it and schedules its destruction.
  void Unload(Form& form);
  void Forget(Form& form);

  ModelState& state_;
  std::map<std::type_index, Form*> forms_;
  // Closed forms whose destruction is still pending (they may be inside one of their own
  // handlers); the registry deletes those still alive when it goes.
  std::vector<QPointer<Form>> closing_;
};

template <class Next>
Next& Form::GoTo() {
  Next& next = registry_.Show<Next>();
  close();
  return next;
}

}  // namespace pricemaps::ui
