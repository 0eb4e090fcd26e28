"""Sweeps on the cores of this machine: one row a set of settings, each task on a model of its own
with its own random stream, the same results on any number of threads; bad grids refused before
any task starts; a failing task's row kept with its error; Ctrl+C stops the sweep."""

import os
import signal
import threading
import time

import numpy as np
import pytest

pandas = pytest.importorskip("pandas", reason="pandas is not installed: sweeps return DataFrames")

import pricemaps  # noqa: E402
from conftest import STOP_WITHIN, same_bits, steps  # noqa: E402

STEPS = steps(20_000)
GRID = {"s": [5, 13], "c": [0.02, 0.04, 0.02]}


def same_frames(a, b):
    """Equal value for value, arrays to the last bit."""
    assert list(a.columns) == list(b.columns)
    assert len(a) == len(b)
    for column in a.columns:
        for x, y in zip(a[column], b[column]):
            if isinstance(x, np.ndarray):
                assert x.dtype == y.dtype and same_bits(x.astype(np.float64), y.astype(np.float64)), column
            else:
                both_missing = (x is None and y is None) or (isinstance(x, float) and isinstance(y, float)
                                                            and np.isnan(x) and np.isnan(y))
                assert x == y or both_missing, (column, x, y)
    return True


def test_a_sweep_is_one_row_a_set_each_on_its_own_stream_and_the_same_on_any_number_of_threads():
    swept = pricemaps.sweep(GRID, "density", STEPS, seed=7, threads=8)
    assert list(swept.columns) == ["s", "c", "density", "error"]
    # The product of the lists, the first name varying slowest.
    assert list(zip(swept.s, swept.c)) == [(5, 0.02), (5, 0.04), (5, 0.02), (13, 0.02), (13, 0.04), (13, 0.02)]
    assert swept.attrs["seed"] == 7
    assert swept.error.isna().all()
    # Row k is the run of Model(**settings, seed=stream_seed(S, task=k)).
    for task, row in swept.iterrows():
        model = pricemaps.Model(s=row.s, c=row.c, seed=pricemaps.stream_seed(7, task=task))
        assert np.array_equal(row.density, model.density(STEPS)), task
    # Rows of equal settings in different tasks draw from different streams.
    assert not np.array_equal(swept.density[0], swept.density[2])
    assert same_frames(pricemaps.sweep(GRID, "density", STEPS, seed=7, threads=1), swept)


def test_a_grid_may_be_a_list_of_dicts_or_a_data_frame():
    rows = [{"s": 5, "c": 0.02}, {"s": 13}, {"s": 13, "c": 0.04}]
    from_list = pricemaps.sweep(rows, "path", 50, seed=3, initial=4)
    assert list(from_list.columns) == ["s", "c", "path", "error"]
    assert np.isnan(from_list.c[1])
    assert same_bits(from_list.path[1], pricemaps.Model(s=13, seed=pricemaps.stream_seed(3, task=1)).path(50, 4))
    # A DataFrame's missing cell leaves its setting alone, as a dict without it does.
    assert same_frames(pricemaps.sweep(pandas.DataFrame(rows), "path", 50, seed=3, initial=4), from_list)
    frame = pandas.DataFrame({"s": [5, 13], "alpha": [0.2, 0.3]})
    from_frame = pricemaps.sweep(frame, "path", 50, seed=3)
    from_dicts = pricemaps.sweep(frame.to_dict(orient="records"), "path", 50, seed=3)
    assert same_frames(from_frame, from_dicts)


def test_a_dict_result_is_spread_over_columns_and_a_callable_result_is_one_column():
    fits = pricemaps.sweep({"s": [5, 6]}, "fit", 1000, seed=2)
    assert list(fits.columns) == ["s", "steps", "total_variation", "kolmogorov", "largest_cell_difference", "error"]
    assert (fits.steps == 1000).all()
    called = pricemaps.sweep({"KK": [20, 30]}, lambda model, n: model.path(n)[-1], 10, seed=2)
    assert list(called.columns) == ["KK", "result", "error"]
    assert called.result[1] == pricemaps.Model(KK=30, seed=pricemaps.stream_seed(2, task=1)).path(10)[-1]


def test_without_a_seed_the_seed_drawn_is_reported_and_repeats_the_sweep():
    first = pricemaps.sweep({"s": [5, 5]}, "density", 1000)
    second = pricemaps.sweep({"s": [5, 5]}, "density", 1000)
    assert first.attrs["seed"] != second.attrs["seed"]
    assert same_frames(pricemaps.sweep({"s": [5, 5]}, "density", 1000, seed=first.attrs["seed"]), first)


class Never:
    """A run that must not be called."""

    def __init__(self):
        self.calls = 0

    def __call__(self, model):
        self.calls += 1


@pytest.mark.parametrize("grid, kind, message", [
    ({"s": [5], "sgima": [1]}, ValueError, r"^sweep: grid row 0 \(s=5, sgima=1\): unknown setting 'sgima'; did you mean "
                                           r"'sigma'\?$"),
    ([{"s": 5}, {"c": 0.5}], ValueError, r"^sweep: grid row 1 \(c=0\.5\): .*c\(1\) \+ \.\.\. \+ c\(13\) below 1"),
    ({"s": [5, 51]}, ValueError, r"^sweep: grid row 1 \(s=51\): .*s must be a whole number from 1 to 50"),
    ({}, ValueError, "^sweep: the grid holds no set of settings$"),
    ({"s": []}, ValueError, "^sweep: the grid holds no set of settings$"),
    ([], ValueError, "^sweep: the grid holds no set of settings$"),
    ({"s": [5], "seed": [1]}, ValueError, r"^sweep: grid row 0 sets seed: the sweep seeds each task's model"),
    ([{"s": 5}, 7], TypeError, "^sweep: grid row 1 is a int, not a dict of settings$"),
    ("s=5", TypeError, "^sweep: the grid must be a dict of lists, a list of dicts or a pandas DataFrame"),
])
def test_a_bad_grid_is_refused_naming_its_row_before_any_task_starts(grid, kind, message):
    never = Never()
    with pytest.raises(kind, match=message):
        pricemaps.sweep(grid, never)
    assert never.calls == 0


@pytest.mark.parametrize("arguments, kind, message", [
    (dict(run="reseed"), ValueError, r"^sweep: unknown run 'reseed': give one of density, path"),
    (dict(run=5), TypeError, "^sweep: run must be a Model method's name or a callable"),
    (dict(run="density", errors="ignore"), ValueError, "^errors='ignore': errors must be 'row' or 'raise'$"),
    (dict(run="density", errors=None), TypeError, "^errors=None: errors must be 'row' or 'raise'$"),
    (dict(run="density", seed=-1), ValueError, r"^seed=-1: seed must be a whole number from 0 to 2\*\*64 - 1 or None$"),
    (dict(run="density", seed=1.5), TypeError, r"^seed=1.5: seed must be a whole number"),
    (dict(run="density", threads=0), ValueError, "^threads=0: threads must be a whole number from 1 up or None$"),
    (dict(run="density", threads="2"), TypeError, "^threads='2': threads must be a whole number from 1 up"),
])
def test_a_bad_run_errors_seed_or_threads_is_refused(arguments, kind, message):
    with pytest.raises(kind, match=message):
        pricemaps.sweep({"s": [5]}, **arguments)


def fails_on_wide_bands(model):
    if model.settings["s"] > 10:
        raise ArithmeticError(f"too wide: {model.settings['s']}")
    return {"first": model.path(3)[1]}


def test_a_failing_task_sets_its_rows_error_and_keeps_every_other_row():
    swept = pricemaps.sweep({"s": [5, 20, 6]}, fails_on_wide_bands, seed=1)
    assert list(swept.columns) == ["s", "first", "error"]
    assert swept.error.tolist() == [None, "ArithmeticError: too wide: 20", None]
    assert np.isnan(swept["first"][1]) and not swept["first"][[0, 2]].isna().any()
    # A run's own refusal is a failure of its task like any other.
    refused = pricemaps.sweep({"s": [5]}, "density", -1)
    assert refused.error[0].startswith("ValueError: n=-1: the number of steps must be")
    with pytest.raises(ArithmeticError, match="too wide: 20") as raised:
        pricemaps.sweep({"s": [5, 20, 6]}, fails_on_wide_bands, seed=1, errors="raise")
    assert "in sweep row 1 (s=20)" in raised.value.__notes__


def test_a_progress_line_counts_the_tasks_on_standard_error(capfd):
    pricemaps.sweep({"s": [5, 6, 7]}, "density", 100, seed=1, progress=True)
    err = capfd.readouterr().err
    assert "sweep: 3/3 tasks done" in err
    pricemaps.sweep({"s": [5, 6, 7]}, "density", 100, seed=1, progress=False)
    assert capfd.readouterr().err == ""


def test_ctrl_c_stops_a_sweep_and_its_running_tasks():
    sent = {}

    def send():
        sent["at"] = time.monotonic()
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, send)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        pricemaps.sweep({"s": [5] * 6}, "density", 1e11, seed=1, threads=3)
    stopped = time.monotonic()
    timer.join()
    assert stopped - sent["at"] < STOP_WITHIN + 0.2
    assert not [t for t in threading.enumerate() if t.name.startswith("pricemaps-sweep")]
