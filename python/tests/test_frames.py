"""pandas where users expect it: as_frame=True gives the batch tool's tables as DataFrames indexed by
the cell's price, a pandas Series is read with its labels and its missing values, and the module
works without pandas."""

import io
import math
import os
import subprocess
import sys

import numpy as np
import pandas as pd
import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options
from pricemaps import _display

SETTINGS = {"KK": 15, "s": 6, "c": 0.05, "seed": 4}


def batch_table(*words, header=True):
    out = run_batch(*set_options(SETTINGS), *words).out
    return pd.read_csv(io.StringIO(out), header=0 if header else None, float_precision="round_trip")


def cells_of(prices, KK):
    """The cell (from 1) of each price: cell i holds the prices of ((i - 1) KK / 200, i KK / 200]."""
    return [math.ceil(price * 200 / KK) for price in prices]


# Each case: the call on a model of SETTINGS, the batch tool's words, and whether its CSV has a header.
CELL_TABLES = [
    (lambda m: m.table("target", as_frame=True), ["target"], True),
    (lambda m: m.table("split", as_frame=True), ["split"], True),
    (lambda m: m.density(5000, initial=3, as_frame=True), ["--initial", "3", "density", "5000"], True),
    (lambda m: m.nstep(40, as_frame=True), ["nstep", "40"], True),
    (lambda m: m.passage(6.5, as_frame=True), ["passage", "6.5"], True),
    (lambda m: m.hitting(4, 9, as_frame=True), ["hitting", "4", "9"], True),
    (lambda m: m.stationary(as_frame=True), ["stationary"], True),
    (lambda m: pricemaps.Chain(m.chain, 15).passage(6.5, as_frame=True), ["passage", "6.5"], True),
    (lambda m: pricemaps.Chain(m.chain, 15).nstep(40, as_frame=True), ["nstep", "40"], True),
    (lambda m: m.table("chain", as_frame=True), ["chain"], False),
    (lambda m: m.table("up_chain", as_frame=True), ["upchain"], False),
]


@pytest.mark.parametrize("call, words, header", CELL_TABLES, ids=[f"{k}-{case[1][0]}" for k, case in enumerate(CELL_TABLES)])
def test_a_cell_table_is_the_batch_tools_indexed_by_the_cells_mid_price(call, words, header):
    frame = call(pricemaps.Model(**SETTINGS))
    expected = batch_table(*words, header=header)
    assert frame.index.name == "price" and len(frame) == 200
    # Each index price lies in the middle of its own cell.
    assert cells_of(frame.index, 15) == list(range(1, 201))
    assert np.allclose(frame.index, (np.arange(1, 201) - 0.5) * 15 / 200, rtol=5e-16, atol=0)
    if header:
        assert list(frame.columns) == list(expected.columns)
        values = expected
    else:
        # The matrices' CSV has no header; their columns are the cell and the cells it goes to.
        assert list(frame.columns) == ["cell"] + list(range(1, 201))
        values = pd.concat([pd.Series(range(1, 201), name="cell"), expected.set_axis(range(1, 201), axis=1)], axis=1)
    assert frame.iloc[:, 0].tolist() == list(range(1, 201))
    for column in frame.columns[1:]:
        assert same_bits(frame[column].to_numpy(dtype=np.float64), values[column].to_numpy(dtype=np.float64)), column


def test_the_other_tables_have_the_batch_tools_columns():
    model = pricemaps.Model(**SETTINGS)
    path = model.path(30, as_frame=True)
    expected = batch_table("path", "30")
    assert path.index.name == "step" and list(path.index) == list(expected["step"])
    assert same_bits(path["price"], expected["price"])
    check = model.check(as_frame=True)
    expected = batch_table("check")
    assert check.index.name == "name" and list(check.index) == list(expected["name"])
    assert same_bits(check["value"], expected["value"])
    maps = model.maps([0, 0.25, 1], as_frame=True)
    expected = batch_table("maps", "0", "0.25", "1")
    assert list(maps.columns) == list(expected.columns) == ["x", "up", "down"]
    assert same_bits(maps.to_numpy(), expected.to_numpy())
    with pytest.raises(ValueError, match="table: unknown table 'law' \\(one of target, chain, up_chain, down_chain, split\\)"):
        model.table("law")
    assert model.table("target") is not None and same_bits(model.table("target"), model.target)


def dated(prices):
    return pd.Series(prices, index=pd.date_range("2024-01-01", periods=len(prices), freq="D"), name="Close")


def test_a_series_with_missing_values_is_refused_at_its_row_or_dropped_with_its_gap(tmp_path):
    prices = pricemaps.Model(seed=9).path(400)
    series = dated(prices)
    series.iloc[[120, 121, 300]] = np.nan
    with pytest.raises(ValueError, match=r"estimate: the price at row 2024-04-30 00:00:00 \(index 120\) is missing; missing='drop'"):
        pricemaps.estimate(series)
    with pytest.raises(ValueError, match=r"calibrate: the price at index 1 is missing"):
        pricemaps.calibrate([3.0, None, 4.0])

    dropped = pricemaps.estimate(series, missing="drop", as_frame=True)
    # No transition across a gap: the counts are those of the three runs between the gaps.
    runs = [prices[:120], prices[122:300], prices[301:]]
    counts = sum(pricemaps.estimate(run)["counts"] for run in runs)
    assert dropped["missing"] == 3
    assert dropped["transitions"] == sum(len(run) - 1 for run in runs) == 395
    assert (dropped["counts"].drop(columns="cell").to_numpy() == counts).all()
    assert dropped["chain"].index.name == "price" and list(dropped["chain"].columns[:3]) == ["cell", 1, 2]

    # The law drops the values alone; the same read through a file with --skip-missing.
    kept = pricemaps.calibrate(series.dropna())
    law = pricemaps.calibrate(series, missing="drop")
    assert law["missing"] == 3 and kept["missing"] == 0
    assert (law["mu"], law["sigma"], law["KK"], law["prices"]) == (kept["mu"], kept["sigma"], kept["KK"], kept["prices"])
    file = tmp_path / "close.csv"
    series.to_csv(file)
    expected = run_batch("calibrate", str(file), "--column", "Close", "--skip-missing").rows()[0]
    assert [float(expected[0]), float(expected[1])] == [law["mu"], law["sigma"]]

    with pytest.raises(ValueError, match="^missing='skip': missing must be 'raise' or 'drop'$"):
        pricemaps.estimate(series, missing="skip")
    with pytest.raises(TypeError, match="^missing=None: missing must be 'raise' or 'drop'$"):
        pricemaps.estimate(series, missing=None)


@pytest.mark.parametrize("prices, missing", [
    (pd.Series([3.0, pd.NA, 4.0, 5.0], dtype="Float64"), 1),
    (pd.Series([3, 4, pd.NA, 5], dtype="Int64"), 1),
    (pd.DataFrame({"Close": [3.0, 4.0, np.nan, np.nan, 5.0]}), 2),
    ([3.0, 4.0, None, 5.0], 1),
    (np.array([3.0, np.nan, 4.0]), 1),
])
def test_every_kind_of_missing_value_is_dropped_and_counted(prices, missing):
    assert pricemaps.calibrate(prices, missing="drop")["missing"] == missing
    with pytest.raises(ValueError, match="is missing"):
        pricemaps.calibrate(prices)


def test_a_refused_price_of_a_labelled_series_is_named_by_its_label():
    series = dated([3.0, 4.0, 25.0, 5.0])
    with pytest.raises(ValueError, match=r"estimate: row 2024-01-03 00:00:00 \(index 2\): the price 25 lies outside"):
        pricemaps.estimate(series)
    with pytest.raises(ValueError, match=r"estimate: index 2: the price 25 lies outside"):
        pricemaps.estimate(series.to_numpy())
    with pytest.raises(ValueError, match=r"the price at row 2024-01-02 00:00:00 \(index 1\) \(inf\) is not a finite number"):
        pricemaps.estimate(dated([3.0, np.inf]), missing="drop")
    with pytest.raises(TypeError, match=r"one column of the DataFrame, such as frame\['Close'\], not a frame of 2 columns"):
        pricemaps.calibrate(pd.DataFrame({"Open": [1.0], "Close": [2.0]}))


def test_the_module_works_without_pandas_and_as_frame_then_says_it_needs_it():
    script = """
import sys
sys.modules["pandas"] = None          # import pandas now raises ImportError
import pricemaps
m = pricemaps.Model(seed=1)
assert m.density(100).sum() == 100 and pricemaps.estimate(m.path(50))["transitions"] == 50
assert pricemaps.calibrate([1.0, float("nan"), 2.0], missing="drop")["missing"] == 1
try:
    m.nstep(3, as_frame=True)
except ImportError as e:
    print(e)
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("nstep: as_frame=True needs pandas, which is not installed")


class Summarised:
    """A model's settings and check figures as _repr_html_ reads them, one figure outside its tolerance."""
    settings = {"mu": 2.3, "sigma": 1.0, "KK": 20.0, "s": 3, "c": [0.04, 0.04, 0.05], "d": [0.9] * 3, "alpha": 0.2}

    @staticmethod
    def _check_verdict():
        return [("nbandRowSumError", 1e-15, True, "at most", 1e-12),
                ("irreducible", 0.0, False, "at least", 1.0),
                ("relaxationTime", math.inf, False, "finite", 0.0)]


def test_a_model_shows_its_settings_and_the_checks_verdict_as_html():
    model = pricemaps.Model(s=4, c=0.05, KK=12, seed=2)
    text = model._repr_html_()
    assert text.startswith("<table>") and text.endswith("</table>")
    for cell in ["<th style=\"text-align:left\">KK</th><td style=\"text-align:left\">12</td>",
                 ">0.05 (each of 4)<", f">passes: all {len(model.check())} figures within their tolerances<"]:
        assert cell in text
    failing = _display.model_html(Summarised)
    assert ">0.04, 0.04, 0.05<" in failing
    assert ">fails: irreducible = 0 (at least 1); relaxationTime = inf<" in failing


def test_the_likelihood_and_the_fit_read_a_series_as_estimate_does():
    model = pricemaps.Model(seed=6)
    prices = model.path(300)
    series = dated(prices)
    series.iloc[[100, 200]] = np.nan
    with pytest.raises(ValueError, match=r"calibrate: the price at row 2024-04-10 00:00:00 \(index 100\) is missing"):
        pricemaps.calibrate(series, dynamics=True, s=13)
    with pytest.raises(ValueError, match=r"likelihood: the price at row 2024-04-10 00:00:00 \(index 100\) is missing"):
        pricemaps.likelihood(series, model)
    tested = dated(pricemaps.Model(s=3, sigma=0.3, seed=6).path(3000))
    tested.iloc[[500, 1500]] = np.nan
    with pytest.raises(ValueError, match=r"assess: the price at row 2025-05-15 00:00:00 \(index 500\) is missing"):
        pricemaps.assess(tested)
    assert pricemaps.assess(tested, missing="drop")["missing"] == 2
    dropped = pricemaps.likelihood(series, model, missing="drop")
    runs = [prices[:100], prices[101:200], prices[201:]]
    each = [pricemaps.likelihood(run, model) for run in runs]
    assert dropped["missing"] == 2
    assert dropped["transitions"] == sum(run["transitions"] for run in each) == 296
    assert dropped["log_likelihood"] == pytest.approx(sum(run["log_likelihood"] for run in each), rel=1e-12)


def test_a_warning_of_the_compiled_part_names_the_callers_line():
    with pytest.warns(RuntimeWarning, match="density: each of the 8 chains") as caught:
        pricemaps.Model().density(1000, chains=8, as_frame=True)
    with pytest.warns(RuntimeWarning, match="estimate: the estimated chain is reducible") as more:
        pricemaps.estimate(pd.Series([3.0, 15.0, 3.0, 3.1]))
    assert {warning.filename for warning in list(caught) + list(more)} == {__file__}
