#pragma once
// The figures of a model in Python: Model.figure(kind, ...) draws one of the program's figures
// with the options of `pricemaps-batch plot` (plots/asked_figure.h, the same way the batch tool
// goes), and gives a pricemaps.Figure that holds the drawing: written by save(path) in the format
// of the path's extension, or to_bytes(format), and shown by Jupyter through _repr_png_ and
// _repr_svg_. The drawing needs no display: the module starts Qt's GUI application on the
// offscreen platform, as the batch tool does.

#include <pybind11/pybind11.h>

#include "python/passage_law_calls.h"
#include "python/python_model.h"

namespace pricemaps::python {

// Binds pricemaps.Figure and Model.figure.
void RegisterFigures(pybind11::module_& module, pybind11::class_<PythonModel>& model);
// Binds Chain.figure: the jumps figure of any chain.
void RegisterChainFigure(pybind11::class_<PythonChain>& chain);

}  // namespace pricemaps::python
