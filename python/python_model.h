#pragma once
// The model as a Python object: built once from its settings (or a run data file), then asked for
// its tables, random runs and figures. Its tables never change after it is built; a run moves only
// its random sequence on, and a run that is interrupted or fails puts the sequence back.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "model/model_state.h"

namespace pricemaps::python {

class PythonModel {
 public:
  // The program's start values, then the settings in their order (`seed` among them starts the
  // random sequence afresh), then the build of the target law, the chain and the maps.
  explicit PythonModel(const pybind11::kwargs& settings);
  // The inputs of a run data file, then the settings, then the build.
  static std::unique_ptr<PythonModel> Load(pybind11::handle path, const pybind11::kwargs& settings);

  const ModelState& State() const { return *m_; }

  // Up and down maps at each point, in arrays shaped as the points.
  pybind11::tuple Maps(pybind11::handle points) const;
  pybind11::array_t<double> Path(pybind11::handle steps, pybind11::handle initial);
  pybind11::array_t<std::int64_t> Density(pybind11::handle steps, pybind11::handle initial);
  pybind11::dict Fit(pybind11::handle steps, pybind11::handle initial);
  pybind11::dict Check() const;
  void Save(pybind11::handle path, pybind11::handle steps, pybind11::handle initial);
  void Reseed(pybind11::handle seed);

  pybind11::dict Settings() const;
  std::string Repr() const;

 private:
  PythonModel();
  void ApplySettings(const pybind11::kwargs& settings);
  void Build();
  // Counts the visits of n steps from `initial` without the interpreter lock; stops on a signal
  // with the sequence put back and the KeyboardInterrupt raised.
  Table<double, 1, NN> CountVisitsInterruptibly(std::uint64_t n, pybind11::handle initial);

  std::unique_ptr<ModelState> m_;
  // One call at a time draws from the model's random sequence; a second thread waits its turn.
  mutable std::mutex busy_;
};

}  // namespace pricemaps::python
