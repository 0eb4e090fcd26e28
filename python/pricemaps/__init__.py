"""Price maps: a stock price as a random dynamical system.

A lognormal target law on [0, KK] is cut into 200 cells; an n-band Markov chain
in detailed balance with it is built from the coefficients c and d, split into
an up chain and a down chain drawn as piecewise-linear maps of [0, 1], and a
random map picks the up map with a state-dependent probability.

    >>> import pricemaps
    >>> model = pricemaps.Model(mu=2.3, sigma=1, s=13, seed=7)
    >>> model.chain.shape
    (200, 200)
    >>> prices = model.path(1000)
    >>> model.figure("density", 10000).save("density.png")  # doctest: +SKIP

See help(pricemaps.Model) for the settings and the methods.
"""

import sys as _sys

from . import _pricemaps
from ._pricemaps import Chain, Model, NN, __version__, assess, estimate, likelihood, stream_seed
from ._fit import Fit, calibrate
from ._sweep import sweep

__all__ = ["Chain", "Fit", "Model", "NN", "__version__", "assess", "calibrate", "estimate", "likelihood", "stream_seed",
           "sweep"]

# A module built without the program's plots has no figures.
if hasattr(_pricemaps, "Figure"):
    from ._pricemaps import Figure

    __all__.append("Figure")

# The tables as pandas DataFrames on request and series from pandas, in Python over the compiled
# part; a notebook's view of a model.
from . import _display, _frames

_frames.install(_sys.modules[__name__])
Model._repr_html_ = _display.model_html
Model._repr_html_.__doc__ = "The model's settings and the check's verdict as an HTML table, for Jupyter."

# What the compiled part defines belongs to this package, for help() and repr().
for _name in __all__:
    if hasattr(globals()[_name], "__module__"):
        globals()[_name].__module__ = __name__
del _name
