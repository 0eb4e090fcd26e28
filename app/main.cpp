// pricemaps: the desktop program. It sets the start values of the model and opens the lognormal
// window; from then on the windows drive the program, which ends when its last window closes.
#include <QApplication>

#include "model/model_state.h"
#include "windows/common/form.h"
#include "windows/setup/form2_lognormal.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("pricemaps");

  pricemaps::ModelState state;
  pricemaps::SetStartValues(state);
  pricemaps::ui::WindowRegistry windows(state);
  windows.Show<pricemaps::ui::Form2>();
  return QApplication::exec();
}
