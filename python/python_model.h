#pragma once
// The model as a Python object: built once from its settings (or a run data file), then asked for
// its tables, random runs and figures. Its tables never change after it is built (NumPy views of
// them stay valid), so a built model is never built again: a second __init__ is refused. A run
// moves only its random sequence on, and a run that is interrupted or fails puts the sequence back.
//
// A model travels (pickle, copy, a Dask task) as its inputs, its random sequence's position and
// the version that wrote them; it is rebuilt from its inputs where it lands, so the copy has the
// same tables bit for bit and continues the same random sequence.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <functional>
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

  // Applies the settings to the start values and builds their target law, as the constructor
  // does before it builds the chain and the maps: raises the constructor's ValueError for settings
  // it would refuse, at a small part of its cost.
  static void CheckSettings(const pybind11::kwargs& settings);

  // What a pickle holds: {"version", "inputs": {mu, sigma, KK, s, c, d, alpha, alpha_function},
  // "random": the sequence's position as text}.
  pybind11::dict PickleState() const;
  // The model a pickle holds; a pickle of another version, or one that is no model's, raises
  // TypeError or ValueError saying so.
  static std::unique_ptr<PythonModel> FromPickleState(pybind11::handle state);

  const ModelState& State() const { return *m_; }

  // Up and down maps at each point, in arrays shaped as the points.
  pybind11::tuple Maps(pybind11::handle points) const;
  pybind11::array_t<double> Path(pybind11::handle steps, pybind11::handle initial);
  pybind11::array_t<std::int64_t> Density(pybind11::handle steps, pybind11::handle initial,
                                          pybind11::handle chains, pybind11::handle threads);
  pybind11::dict Fit(pybind11::handle steps, pybind11::handle initial, pybind11::handle chains,
                     pybind11::handle threads);
  pybind11::dict Check() const;
  void Save(pybind11::handle path, pybind11::handle steps, pybind11::handle initial);
  void Reseed(pybind11::handle seed);

  // Called without the interpreter lock: runs `draw` on a copy of the model's state with the
  // model's turn taken. A figure prepares the state it draws from (its ranges, the visits it
  // counts) and the model's own stays as built; the model's random sequence moves on as the
  // copy's did when `draw` returns true, and stays where it stood otherwise.
  void DrawOnCopy(const std::function<bool(ModelState&)>& draw);

  pybind11::dict Settings() const;
  std::string Repr() const;

 private:
  PythonModel();
  void ApplySettings(const pybind11::kwargs& settings);
  void Build();
  // Counts the visits of n steps from `initial` without the interpreter lock; stops on a signal or
  // the call's cancellation with the sequence put back and KeyboardInterrupt raised.
  Table<double, 1, NN> CountVisitsInterruptibly(const char* command, std::uint64_t n,
                                                pybind11::handle initial, pybind11::handle chains,
                                                pybind11::handle threads);

  std::unique_ptr<ModelState> m_;
  // One call at a time draws from the model's random sequence; a second thread waits its turn.
  // It is taken only with the interpreter lock released, so that a call holding it may take the
  // interpreter lock to look for Ctrl+C.
  mutable std::mutex busy_;
};

// The built model behind a Python object that should be a Model: TypeError when it is another
// object, or a Model made by Model.__new__ whose __init__ never ran.
PythonModel& BuiltModel(pybind11::handle self);
// True when `self`, a Model, has been built.
bool IsBuiltModel(pybind11::handle self);

}  // namespace pricemaps::python
