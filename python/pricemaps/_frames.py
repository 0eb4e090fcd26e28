"""pandas where users expect it: the tables of the model and of a price series as DataFrames on
request (as_frame=True), and price series taken from a pandas Series with their missing values.

The module works with NumPy alone: pandas is imported only when a DataFrame is asked for, and
as_frame=True without pandas raises ImportError saying so. A table over the 200 price cells is
indexed by the cell's price (its mid-point, (i - 1/2) KK / 200 for cell i) with the cell number
as its first column; the columns are named as the batch tool's CSV header names them.
"""

import numbers
import re
import warnings

import numpy as np

from . import _pricemaps

NN = _pricemaps.NN

# The tables of a model that Model.table gives by name.
MODEL_TABLES = ("target", "chain", "up_chain", "down_chain", "split")

# The ways of a missing value (NaN, None, pandas' NA) in a price series.
MISSING_WAYS = ("raise", "drop")


def pandas_for(command):
    """pandas, or the ImportError that says as_frame=True needs it."""
    try:
        import pandas
    except ImportError as missing:
        raise ImportError(f"{command}: as_frame=True needs pandas, which is not installed "
                          "(Debian: apt install python3-pandas; elsewhere: pip install pandas)") from missing
    return pandas


def cell_prices(KK):
    """The mid-point prices of the 200 cells of [0, KK]: cell i spans ((i - 1) KK / 200, i KK / 200]."""
    return (np.arange(NN, dtype=np.float64) + 0.5) * (float(KK) / NN)


def cell_frame(command, KK, columns, cell_name="cell"):
    """A DataFrame of one row a cell, indexed by the cell's price, the cell number (from 1) first."""
    pd = pandas_for(command)
    data = {cell_name: np.arange(1, NN + 1, dtype=np.int64)}
    data.update(columns)
    return pd.DataFrame(data, index=pd.Index(cell_prices(KK), name="price"))


def matrix_frame(command, KK, matrix):
    """A 200 x 200 table of cells: row i the cell i (indexed by its price, with its number in the
    cell column), columns 1..200 the cell it goes to, as the batch tool's header names them."""
    pd = pandas_for(command)
    frame = pd.DataFrame(np.asarray(matrix), index=pd.Index(cell_prices(KK), name="price"),
                         columns=range(1, NN + 1))
    frame.insert(0, "cell", np.arange(1, NN + 1, dtype=np.int64))
    return frame


def passed_on(depth, function, *args, **kwargs):
    """function(*args, **kwargs), its warnings given again to the code `depth` frames above the
    caller, so that a warning of the compiled part names the user's line, not the wrapper's."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = function(*args, **kwargs)
    for warning in caught:
        warnings.warn(warning.message, warning.category, stacklevel=depth + 2)
    return result


def KK_of(owner):
    """The price range of a Model (its settings) or a Chain (its KK)."""
    return owner.KK if hasattr(type(owner), "KK") else owner.settings["KK"]


# Reading a price series.

def row_name(index, k):
    """How a message names row k of a series: by its label too when the series has labels of
    its own (a DatetimeIndex, say), else by its position alone."""
    if index is None:
        return f"index {k}"
    pd = pandas_for("series")
    if isinstance(index, pd.RangeIndex) and index.start == 0 and index.step == 1:
        return f"index {k}"
    return f"row {index[k]} (index {k})"


def read_series(command, prices, missing):
    """The prices as a float64 array (a missing value as NaN) and the series' index (None for an
    array), a missing value refused naming its row unless missing='drop'. An input that is no
    array of numbers goes on as it is, to be refused by the reader with its own words."""
    if not isinstance(missing, str):
        raise TypeError(f"missing={missing!r}: missing must be 'raise' or 'drop'")
    if missing not in MISSING_WAYS:
        raise ValueError(f"missing={missing!r}: missing must be 'raise' or 'drop'")
    index = None
    values = prices
    if hasattr(prices, "columns") and getattr(prices, "ndim", 0) == 2:
        if len(prices.columns) != 1:
            raise TypeError(f"{command}: the prices are one column of the DataFrame, such as frame['Close'], "
                            f"not a frame of {len(prices.columns)} columns")
        prices = prices.iloc[:, 0]
    if hasattr(prices, "index") and hasattr(prices, "to_numpy") and getattr(prices, "ndim", 0) == 1:
        index = prices.index
        try:
            values = prices.to_numpy(dtype=np.float64, na_value=np.nan)
        except (TypeError, ValueError):
            values = prices.to_numpy()
    if missing == "raise":
        prices_as_floats = floats_of(values)
        if prices_as_floats is not None and prices_as_floats.ndim == 1:
            where = np.flatnonzero(np.isnan(prices_as_floats))
            if where.size:
                raise ValueError(f"{command}: the price at {row_name(index, int(where[0]))} is missing; "
                                 "missing='drop' drops the missing values, and no transition is counted "
                                 "across the gap one leaves")
    return values, index


def floats_of(values):
    """The values as float64 when they are numbers and missing values (None as NaN); None for
    anything else (text, say), which the reader refuses in its own words."""
    array = np.asarray(values)
    if array.dtype.kind in "fiub":
        return array.astype(np.float64, copy=False)
    if array.dtype.kind == "O" and all(value is None or (isinstance(value, numbers.Real) and not isinstance(value, bool))
                                       for value in array.ravel()):
        return np.array([np.nan if value is None else float(value) for value in array.ravel()],
                        dtype=np.float64).reshape(array.shape)
    return None


def refusal_at_row(command, refused, index):
    """The reader's or the question's refusal of a row, naming the row by its label too."""
    if index is None:
        return refused
    text = str(refused)
    named = re.sub(r"\b(?:at )?index (\d+)", lambda m: ("at " if m.group(0).startswith("at ") else "")
                   + row_name(index, int(m.group(1))), text, count=1)
    return ValueError(named) if named != text else refused


def asked_on_series(command, native, prices, missing, *args, **kwargs):
    values, index = read_series(command, prices, missing)
    try:
        # The warnings go to the caller of the package's function, two frames above this one.
        return passed_on(2, native, values, *args, skip_missing=missing == "drop", **kwargs)
    except ValueError as refused:
        replaced = refusal_at_row(command, refused, index)
        if replaced is refused:
            raise
        raise replaced from None


# The package's functions and Model's methods with as_frame and missing.

def documented(native, call, more):
    """A wrapper's docstring: the native call's, under the wrapper's call line, with `more`."""
    def decorate(function):
        text = native.__doc__ or ""
        body = text.split("\n", 1)[1] if "\n" in text else ""
        function.__doc__ = call + "\n" + body.rstrip() + "\n\n" + more
        return function
    return decorate


AS_FRAME = ("as_frame=True gives a pandas DataFrame indexed by the cell's price (its mid-point), "
            "with the cell number as a column and the columns of the batch tool's table: {columns}.")


def install(package):
    """Puts the pandas-aware functions into the package and the methods on its Model."""
    Model = package.Model
    native = {name: getattr(Model, name) for name in ("density", "path", "maps", "check")}

    @documented(_pricemaps.estimate, "estimate(prices, KK=20, *, missing='raise', as_frame=False) -> dict", (
        "prices may be a pandas Series (a DataFrame column such as frame['Close']); a missing\n"
        "value (NaN, None, pandas' NA) raises ValueError naming its row, or with missing='drop'\n"
        "is dropped and counted (missing in the dict): no transition is counted across the gap\n"
        "it leaves. A refused price is named by its row's label when the series has one.\n"
        "as_frame=True gives chain and counts as DataFrames indexed by the cell's price, with\n"
        "the columns cell, 1, ..., 200 of pricemaps-batch estimate."))
    def estimate(prices, KK=20.0, *, missing="raise", as_frame=False):
        result = asked_on_series("estimate", _pricemaps.estimate, prices, missing, KK)
        if as_frame:
            # KK as the estimate read it (decimal text too): a finite number the reader took.
            result["chain"] = matrix_frame("estimate", float(KK), result["chain"])
            result["counts"] = matrix_frame("estimate", float(KK), result["counts"])
        return result

    @documented(_pricemaps.likelihood, "likelihood(prices, model, *, missing='raise') -> dict", (
        "prices may be a pandas Series (a DataFrame column); a missing value raises ValueError\n"
        "naming its row, or with missing='drop' is dropped and counted (missing in the dict),\n"
        "and no transition is counted across the gap it leaves; first_zero_probability_index\n"
        "is then a row of the series as given."))
    def likelihood(prices, model, *, missing="raise"):
        return asked_on_series("likelihood", _pricemaps.likelihood, prices, missing, model)

    @documented(_pricemaps.assess, "assess(prices, KK=20, parts=4, simulate=0, seed=None, *, missing='raise') -> dict", (
        "prices may be a pandas Series (a DataFrame column); a missing value raises ValueError\n"
        "naming its row, or with missing='drop' is dropped and counted (missing in the dict),\n"
        "and no transition is counted across the gap it leaves."))
    def assess(prices, KK=20.0, parts=4, simulate=0, seed=None, *, missing="raise"):
        return asked_on_series("assess", _pricemaps.assess, prices, missing, KK, parts, simulate, seed)

    @documented(native["density"], "density(n, initial=None, chains=1, threads=None, *, as_frame=False) -> numpy.ndarray[int64]",
                AS_FRAME.format(columns="cell, count"))
    def density(self, n, initial=None, chains=1, threads=None, *, as_frame=False):
        counts = passed_on(1, native["density"], self, n, initial, chains, threads)
        return cell_frame("density", KK_of(self), {"count": counts}) if as_frame else counts

    @documented(native["path"], "path(n, initial=None, *, as_frame=False) -> numpy.ndarray[float64]",
                "as_frame=True gives a pandas DataFrame with the column price, indexed by step (0 to n),\n"
                "as pricemaps-batch path writes it.")
    def path(self, n, initial=None, *, as_frame=False):
        prices = native["path"](self, n, initial)
        if not as_frame:
            return prices
        pd = pandas_for("path")
        return pd.DataFrame({"price": prices}, index=pd.RangeIndex(len(prices), name="step"))

    @documented(native["maps"], "maps(points, *, as_frame=False) -> (numpy.ndarray, numpy.ndarray)",
                "as_frame=True gives a pandas DataFrame with the columns x, up and down of\n"
                "pricemaps-batch maps, one row a point (the points flattened in their order).")
    def maps(self, points, *, as_frame=False):
        up, down = native["maps"](self, points)
        if not as_frame:
            return up, down
        pd = pandas_for("maps")
        x = np.asarray(points, dtype=np.float64).ravel()
        return pd.DataFrame({"x": x, "up": up.ravel(), "down": down.ravel()})

    @documented(native["check"], "check(*, as_frame=False) -> dict",
                "as_frame=True gives a pandas DataFrame indexed by name with the column value, as\n"
                "pricemaps-batch check writes it.")
    def check(self, *, as_frame=False):
        figures = native["check"](self)
        if not as_frame:
            return figures
        pd = pandas_for("check")
        return pd.DataFrame({"value": list(figures.values())}, index=pd.Index(list(figures), name="name"))

    def table(self, name, *, as_frame=False):
        """table(name, *, as_frame=False) -> numpy.ndarray or pandas.DataFrame

One of the model's tables by name: 'target', 'chain', 'up_chain', 'down_chain' or
'split', as the properties of the same names hold them (read-only views), or with
as_frame=True as a pandas DataFrame indexed by the cell's price (its mid-point)
with the cell number as a column, as the batch tool's tables have them:
target: cell, targetProb, density (the lognormal density at the cell's upper end);
chain, up_chain, down_chain: cell, then the columns 1..200 (row i the law of the
next cell from cell i); split: state, upMass, downMass, probUp, probDown."""
        if name not in MODEL_TABLES:
            raise ValueError(f"table: unknown table {name!r} (one of {', '.join(MODEL_TABLES)})")
        values = getattr(self, name)
        if not as_frame:
            return values
        KK = KK_of(self)
        if name == "target":
            return cell_frame("table", KK, {"targetProb": values, "density": self._target_density()})
        if name == "split":
            return cell_frame("table", KK, {field: values[field] for field in values.dtype.names}, cell_name="state")
        return matrix_frame("table", KK, values)

    owners = [(Model, [density, path, maps, check, table])]
    if hasattr(package, "Chain"):
        owners.append((package.Chain, []))
    for owner, methods in owners:
        for method in methods + chain_questions(owner):
            method.__qualname__ = f"{owner.__name__}.{method.__name__}"
            method.__module__ = package.__name__
            setattr(owner, method.__name__, method)
    for function in (estimate, likelihood, assess):
        function.__module__ = package.__name__
        setattr(package, function.__name__, function)


def chain_questions(owner):
    """The chain's questions of a Model or a Chain (nstep, passage, hitting, stationary) with
    as_frame, over the compiled methods of the class."""
    native = {name: getattr(owner, name) for name in ("nstep", "passage", "hitting", "stationary")}

    @documented(native["nstep"], "nstep(n, initial=None, threads=None, *, as_frame=False) -> numpy.ndarray[float64]",
                AS_FRAME.format(columns="cell, probability"))
    def nstep(self, n, initial=None, threads=None, *, as_frame=False):
        law = passed_on(1, native["nstep"], self, n, initial, threads)
        return cell_frame("nstep", KK_of(self), {"probability": law}) if as_frame else law

    @documented(native["passage"], "passage(price, *, region='cell', as_frame=False) -> numpy.ndarray[float64]",
                AS_FRAME.format(columns="cell, steps"))
    def passage(self, price, *, region="cell", as_frame=False):
        steps = passed_on(1, native["passage"], self, price, region=region)
        return cell_frame("passage", KK_of(self), {"steps": steps}) if as_frame else steps

    @documented(native["hitting"], "hitting(low, high, *, as_frame=False) -> numpy.ndarray[float64]",
                AS_FRAME.format(columns="cell, probability"))
    def hitting(self, low, high, *, as_frame=False):
        probability = passed_on(1, native["hitting"], self, low, high)
        return cell_frame("hitting", KK_of(self), {"probability": probability}) if as_frame else probability

    @documented(native["stationary"], "stationary(*, as_frame=False) -> numpy.ndarray[float64]",
                AS_FRAME.format(columns="cell, probability"))
    def stationary(self, *, as_frame=False):
        law = passed_on(1, native["stationary"], self)
        return cell_frame("stationary", KK_of(self), {"probability": law}) if as_frame else law

    return [nstep, passage, hitting, stationary]
