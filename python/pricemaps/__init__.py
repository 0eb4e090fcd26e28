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

See help(pricemaps.Model) for the settings and the methods.
"""

from ._pricemaps import Model, NN, __version__, calibrate, estimate, stream_seed
from ._sweep import sweep

__all__ = ["Model", "NN", "__version__", "calibrate", "estimate", "stream_seed", "sweep"]

# What the compiled part defines belongs to this package, for help() and repr().
for _item in (Model, calibrate, estimate, stream_seed, sweep):
    _item.__module__ = __name__
del _item
