// A run data file of any bytes: a load either changes none of the model's inputs and says why,
// or takes inputs that keep every rule of the parameter windows.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "model/model_state.h"
#include "runfile/run_file.h"

using pricemaps::fuzz::Require;
using pricemaps::kMaxS;
using pricemaps::ModelState;
using pricemaps::NN;

namespace {

// The run file: a file in memory, reopened by its name under /proc as a load opens any file, so
// that a million loads do not wear the disk.
int fileInMemory = -1;

const std::string& FuzzFile() {
  static const std::string name = [] {
    fileInMemory = memfd_create("pricemaps-fuzz-run", MFD_CLOEXEC);
    Require(fileInMemory >= 0, "a file in memory can be made");
    return "/proc/self/fd/" + std::to_string(fileInMemory);
  }();
  return name;
}

// The inputs a run file restores, apart from the rest of the model (whose tables would make each
// copy cost more than the load itself).
struct Inputs {
  double KK, mu, sigma, alpha;
  int s;
  decltype(ModelState::c) c;
  decltype(ModelState::d) d;
  decltype(ModelState::alphaN) alphaN;
  bool operator==(const Inputs&) const = default;
};

Inputs InputsOf(const ModelState& m) { return {m.KK, m.mu, m.sigma, m.alpha, m.s, m.c, m.d, m.alphaN}; }

void SetInputs(ModelState& m, const Inputs& in) {
  m.KK = in.KK;
  m.mu = in.mu;
  m.sigma = in.sigma;
  m.alpha = in.alpha;
  m.s = in.s;
  m.c = in.c;
  m.d = in.d;
  m.alphaN = in.alphaN;
}

bool KeepsTheRules(const ModelState& m) {
  if (!std::isfinite(m.KK) || !std::isfinite(m.mu) || !std::isfinite(m.sigma)) return false;
  if (m.s < 1 || m.s > kMaxS) return false;
  double sum = 0;
  for (int i = 1; i <= m.s; ++i) {
    if (!(m.c(i) >= 0) || !(m.d(i) > 0 && m.d(i) < 1)) return false;
    sum += m.c(i);
  }
  if (!(sum < 1) || !(m.alpha > 0 && m.alpha < 1)) return false;
  for (int i = 1; i <= NN; ++i) {
    if (!(m.alphaN(i) >= 0 && m.alphaN(i) <= 1)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& name = FuzzFile();
  Require(::ftruncate(fileInMemory, 0) == 0, "the run file can be emptied");
  Require(::pwrite(fileInMemory, data, size, 0) == static_cast<ssize_t>(size), "the run file takes the bytes");

  static ModelState m = [&name] {
    ModelState start;
    pricemaps::SetStartValues(start);
    start.fileName = name;
    return start;
  }();
  static const Inputs before = InputsOf(m);
  SetInputs(m, before);
  const pricemaps::Outcome loaded = pricemaps::ReadRunInputs(m);
  if (loaded) {
    Require(KeepsTheRules(m), "a load takes only inputs that keep the windows' rules");
  } else {
    Require(InputsOf(m) == before, "a refused load changes no input");
    Require(!loaded.reason.empty() && !loaded.shortReason.empty(), "a refused load says why");
  }
  return 0;
}
