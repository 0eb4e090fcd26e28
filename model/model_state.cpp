#include "model/model_state.h"

#include "model/uniform_alpha.h"

namespace pricemaps {

void SetStartValues(ModelState& m) {
  m.pi = 3.141592654;  // the density is defined with this ten-digit pi, not the full double
  m.mu = 2.3;
  m.sigma = 1;
  m.KK = 20.0;
  m.s = 13;
  m.alpha = 0.2;
  CopyAlphaToAlphaFunction(m);
  for (int i = 1; i <= 20; ++i) {
    m.c(i) = 0.04;
    m.d(i) = 0.91;
  }
  m.h = 1.0 / 200.0;
  m.minX = 0;
  m.maxX = 1;
  m.saveCount = 10000;
  m.fileName = "mydata.txt";
  m.colorIndex = 11;
  m.oneColor = 0;
  m.drawColor = 12;
  m.upInputMode = 0;
}

}  // namespace pricemaps
