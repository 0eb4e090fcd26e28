"""The fit of the model's dynamics to a price series: pricemaps.calibrate(prices, dynamics=True)
and the Fit it returns."""

from . import _pricemaps
from ._frames import asked_on_series, read_series

# The rows of a fit's table: a fitted parameter has a value, a standard error and a bootstrap
# interval; the rows after it (log_likelihood, the test, settings) only a value.
TABLE_COLUMNS = ("name", "value", "stderr", "low", "high")


class Fit:
    """A fit of mu, sigma, s, c and d to the transitions of a price series.

    model          the fitted Model (Model(**fit.settings))
    settings       the keyword settings that build it, in the order to apply them
    table          the rows name, value, stderr, low, high of pricemaps-batch
                   calibrate --dynamics: a pandas DataFrame indexed by name when
                   pandas is installed, else a dict of name -> (value, stderr, low,
                   high); None marks a cell that does not apply (a parameter the
                   series does not determine has every cell None)
    log_likelihood the log-likelihood of the series' transitions at the fit
    test           the test against the free chain: lr_statistic, lr_df,
                   lr_p_value (chi-square) and lr_bootstrap_p_value (with a
                   bootstrap, else None)
    notes          what the fit says besides: parameters on a bound or not
                   determined, a median outside [0, KK], why standard errors are
                   missing
    seed           the seed of the bootstrap's streams (drawn from the system's
                   entropy when calibrate was given seed=None)
    missing        the missing values dropped from the series (missing="drop")

    fit.figure(**options) draws the fit: the series' law of the one-step cell
    move beside the fitted model's (Model.figure("jumps", series=...)).
    """

    def __init__(self, result):
        self.settings = dict(result["settings"])
        self.rows = [tuple(row) for row in result["rows"]]
        self.log_likelihood = result["log_likelihood"]
        self.test = dict(result["test"])
        self.notes = list(result["notes"])
        self.seed = result["seed"]
        self.missing = result.get("missing", 0)
        self.model = _pricemaps.Model(**self.settings)
        # The series the fit was made of, for its figure (set by calibrate).
        self._series = None
        self._missing = "raise"

    def figure(self, **options):
        """figure(**options) -> Figure

        The figure of the fit, as pricemaps-batch plot jumps --series draws it for
        the fitted model and its series: the law of the series' one-step cell move
        beside the exact law of the fitted model's chain in its target law. The
        options are those of Model.figure (size, dpi, axes, title, theme, ...).
        """
        if self._series is None:
            raise ValueError("figure: this fit holds no series to draw beside its model")
        return self.model.figure("jumps", series=self._series, missing=self._missing, **options)

    @property
    def table(self):
        try:
            import pandas
        except ImportError:
            return {name: tuple(rest) for name, *rest in self.rows}
        frame = pandas.DataFrame(self.rows, columns=TABLE_COLUMNS).set_index("name")
        return frame

    def __repr__(self):
        shown = ", ".join(f"{name}={value!r}" for name, value in self.settings.items())
        return f"Fit({shown}, log_likelihood={self.log_likelihood!r})"


def _bootstrap_piece(values, shape, s, first, count, KK, seed, skip_missing, client_version):
    """On a Dask worker: the refits of replicates first .. first + count - 1 of one bootstrap."""
    if _pricemaps.__version__ != client_version:
        raise RuntimeError(f"this Dask worker has pricemaps {_pricemaps.__version__} and the client pricemaps "
                           f"{client_version}: install the same version on the client and every worker")
    # One thread a task, as a sweep's task: the worker runs as many tasks as it has threads.
    token = _pricemaps._Cancellation()
    fit = token.run(lambda: _pricemaps._calibrate_dynamics(values, shape, s, count, KK, seed, 1, skip_missing,
                                                           first_replicate=first))
    return fit["replicates"]


def _bootstrap_on_dask(client, values, shape, s, bootstrap, KK, seed, skip_missing):
    """The refits of replicates 1 .. bootstrap, in pieces on the client's workers, in order."""
    workers = max(1, sum(client.nthreads().values()))
    size = max(1, -(-bootstrap // (4 * workers)))  # about four pieces a worker's thread
    firsts = list(range(1, bootstrap + 1, size))
    counts = [min(size, bootstrap + 1 - first) for first in firsts]
    shared = client.scatter(values, broadcast=True, hash=False)
    futures = [client.submit(_bootstrap_piece, shared, shape, s, first, count, KK, seed, skip_missing,
                             _pricemaps.__version__, pure=False) for first, count in zip(firsts, counts)]
    try:
        pieces = [future.result() for future in futures]
    except BaseException:
        client.cancel(futures)
        raise
    return {key: [item for piece in pieces for item in piece[key]] for key in ("estimates", "statistics", "converged")}


def calibrate(prices, dynamics=False, *, missing="raise", shape="constant", s="auto", bootstrap=0, KK=None,
              seed=None, threads=None, client=None):
    """calibrate(prices, dynamics=False, *, missing="raise", shape="constant", s="auto", bootstrap=0,
    KK=None, seed=None, threads=None, client=None) -> dict or Fit

    Without dynamics: the lognormal law that a price series suggests, as
    pricemaps-batch calibrate. prices is any 1-D array-like of prices above 0,
    read as estimate reads it. A dict with mu and sigma (the mean and the
    standard deviation, divided by n, of the natural logarithms, in compensated
    sums), KK (a range that holds the series and all but one thousandth of the
    fitted law), prices (how many), and settings: Model(**result["settings"])
    builds that model.

    With dynamics=True: mu, sigma, s, c and d fitted together by maximum
    likelihood of the series' transitions, as pricemaps-batch calibrate
    --dynamics, on the cells of a KK fixed first (the calibrated KK, or KK given).
    shape "constant" fits one c and one d for every band, "free" c1..cS and
    d1..dS; s is a whole number from 1 to 50 (it must hold the series' widest
    jump) or "auto", the s of least BIC from the widest jump up to 50. bootstrap B
    refits B series of the same length simulated from the fit (KK and s held):
    the table's low and high are the 2.5% and 97.5% percentiles and
    test["lr_bootstrap_p_value"] the bootstrap p-value of the test against the
    free chain; its streams come from seed by the rule of stream_seed (replicate
    r of task 0), the same on any number of threads (threads: None is every
    core). With client (a dask.distributed Client) the refits run in pieces on
    the client's workers, one thread a piece, on the same streams: the Fit is
    the one this machine would give. Returns a Fit. A series the fit refuses raises ValueError with the
    index of the price to blame; a search that does not converge raises
    ValueError too, naming the best point found. Ctrl+C stops it (KeyboardInterrupt).

    prices may be a pandas Series (a DataFrame column). A missing value (NaN,
    None, pandas' NA) raises ValueError naming its row (by its label too, a date
    say), or with missing="drop" is dropped and counted (the dict's missing): the
    law only loses the value, and the fit counts no transition across the gap it
    leaves, as --skip-missing does.

        fit = pricemaps.calibrate(prices, dynamics=True, s=13, bootstrap=200)
        fit.table.loc["c"]    # value, stderr, low, high
    """
    if not dynamics:
        given = {"shape": shape != "constant", "s": s != "auto", "bootstrap": bootstrap != 0,
                 "KK": KK is not None, "seed": seed is not None, "threads": threads is not None,
                 "client": client is not None}
        named = [name for name, was in given.items() if was]
        if named:
            raise TypeError("calibrate: " + ", ".join(named) + " go with dynamics=True")
        return asked_on_series("calibrate", _pricemaps.calibrate, prices, missing)
    if client is not None and bootstrap:
        # The fit first, alone: its refusals are the caller's before any task is sent, and its s
        # (chosen when "auto") and KK hold the refits as on one machine.
        alone = asked_on_series("calibrate", _pricemaps._calibrate_dynamics, prices, missing, shape, s, 0, KK,
                                seed, threads)
        if seed is None:
            seed = _pricemaps._entropy_seed()
        fitted_s = alone["settings"]["s"]
        fitted_KK = alone["settings"]["KK"]
        values, _ = read_series("calibrate", prices, missing)
        given = _bootstrap_on_dask(client, values, shape, fitted_s, bootstrap, fitted_KK, seed, missing == "drop")
        # The fit again with the replicates' refits given: the same fit, its s chosen the same way,
        # and its table made of them as of refits run here.
        fit = Fit(asked_on_series("calibrate", _pricemaps._calibrate_dynamics, prices, missing, shape, s,
                                  bootstrap, KK, seed, threads, given_replicates=given))
    else:
        fit = Fit(asked_on_series("calibrate", _pricemaps._calibrate_dynamics, prices, missing, shape, s, bootstrap,
                                  KK, seed, threads))
    fit._series, _ = read_series("calibrate", prices, missing)
    fit._missing = missing
    return fit


calibrate.__module__ = "pricemaps"
Fit.__module__ = "pricemaps"
