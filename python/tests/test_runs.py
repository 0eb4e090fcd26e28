"""Paths, counts, fits and the check against the batch tool run on the same model and seed."""

import re

import numpy as np
import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options, steps

SEEDS = [1, 9876543210987654321]
BANDS = [
    {"s": 1, "c": 0.3, "d": 0.6},
    {"s": 13},
    {"s": 50, "c": 0.015, "d": 0.85},
]


@pytest.mark.parametrize("seed", SEEDS)
@pytest.mark.parametrize("band", BANDS, ids=lambda b: f"s={b['s']}")
@pytest.mark.parametrize("initial", [None, 0, 3.7, 20])
def test_paths_and_counts_equal_the_batch_tools(seed, band, initial):
    settings = {**band, "seed": seed}
    options = set_options(settings) + ([] if initial is None else ["--initial", repr(initial)])

    prices = pricemaps.Model(**settings).path(3000, initial)
    expected = run_batch(*options, "path", "3000").matrix()
    assert prices.dtype == np.float64 and prices.shape == (3001,)
    assert same_bits(prices, expected[:, 1])

    counts = pricemaps.Model(**settings).density(20000, initial=initial)
    expected = run_batch(*options, "density", "20000").rows()
    assert counts.dtype == np.int64 and counts.shape == (200,)
    assert counts.tolist() == [int(count) for _, count in expected]
    assert counts.sum() == 20000


@pytest.mark.parametrize("seed", SEEDS)
def test_fit_and_check_equal_the_batch_tools(seed):
    settings = {"s": 9, "c": 0.05, "seed": seed}
    fit = pricemaps.Model(**settings).fit(50000)
    header, row = run_batch(*set_options(settings), "fit", "50000").out.splitlines()
    assert list(fit) == header.split(",")
    assert [repr(value) if isinstance(value, float) else str(value) for value in fit.values()] == [
        repr(float(field)) if "." in field or "e" in field else field for field in row.split(",")]

    check = pricemaps.Model(**settings).check()
    rows = run_batch(*set_options(settings), "check").rows()
    assert list(check) == [name for name, _ in rows]
    assert all(check[name] == float(value) for name, value in rows)


def test_runs_go_on_along_one_random_sequence():
    # Two paths one after the other draw what the batch tool's one path of their total draws: the
    # second starts again from the initial price, but with the draws where the first stopped.
    model = pricemaps.Model(seed=11)
    first = model.path(100)
    second = model.path(100)
    assert not same_bits(first, second)
    fresh = pricemaps.Model(seed=11)
    assert same_bits(fresh.path(100), first)
    model.reseed(11)
    assert same_bits(model.path(100), first)
    # A density counts the same draws as a path of the same length.
    counts = pricemaps.Model(seed=3).density(500)
    path = pricemaps.Model(seed=3).path(499)
    cells = np.minimum(np.floor(200 * (path / 20)).astype(int) + 1, 200)
    assert counts.tolist() == np.bincount(cells, minlength=201)[1:].tolist()


def test_a_path_of_no_step_is_its_start_and_steps_are_whole_numbers_up_to_1e12():
    model = pricemaps.Model()
    assert same_bits(model.path(0), [10.0001])
    assert same_bits(model.path(2.0), pricemaps.Model().path(2))
    assert model.density(0).sum() == 0
    # A number that breaks the rule is a ValueError, what is no number a TypeError; both name n.
    for command in ["path", "density", "fit"]:
        for bad, kind in [(-1, ValueError), (2.5, ValueError), (1e13, ValueError), (float("nan"), ValueError),
                          ("5", TypeError), (True, TypeError), (None, TypeError)]:
            with pytest.raises(kind, match=rf"^n=\S+: the number of steps must be a whole "
                                           rf"number from 0 to 1e12, not '.*'$"):
                getattr(model, command)(bad)
    # A fit of no step has no visits to measure: refused, as the batch tool refuses "fit 0".
    for none in [0, 0.0]:
        with pytest.raises(ValueError, match=r"^n=0(\.0)?: the number of steps must be at least 1$"):
            model.fit(none)
    assert run_batch("fit", "0", check=False).status != 0


def test_a_fit_of_no_step_is_refused_as_the_batch_tool_refuses_it():
    # The distances of no visits at all measure nothing.
    refused = run_batch("fit", "0", check=False)
    assert refused.status == 2
    with pytest.raises(ValueError) as raised:
        pricemaps.Model().fit(0)
    assert str(raised.value) == "n=0: the number of steps must be at least 1"
    assert refused.message == "fit: the number of steps must be at least 1"
    assert pricemaps.Model().fit(1)["steps"] == 1


@pytest.mark.parametrize("initial, kind, message", [
    (25, ValueError, "initial=25: the price must lie from 0 to KK (20)"),
    (-0.5, ValueError, "initial=-0.5: the price must lie from 0 to KK (20)"),
    (float("inf"), ValueError, "initial=inf: the price must be a finite decimal number"),
    ("abc", TypeError, "initial='abc': the price must be a finite decimal number"),
])
def test_an_initial_price_outside_0_kk_is_refused_as_the_batch_tool_refuses_it(initial, kind, message):
    with pytest.raises(kind) as raised:
        pricemaps.Model().path(3, initial)
    assert str(raised.value) == message
    if not isinstance(initial, str) and np.isfinite(initial):
        # The same words as the batch tool's, after the argument named as each names it.
        words = message.split(": ", 1)[1]
        assert run_batch("--initial", str(initial), "path", "3", check=False).message == f"--initial {initial}: {words}"


def test_a_refused_run_draws_nothing():
    model = pricemaps.Model(seed=4)
    with pytest.raises(ValueError):
        model.path(10, initial=99)
    assert same_bits(model.path(10), pricemaps.Model(seed=4).path(10))


def test_independent_chains_count_as_the_batch_tool_and_alike_on_every_thread_count():
    n = steps(300001)
    expected = [int(count) for _, count in run_batch("--seed", "5", "density", str(n), "--chains", "6").rows()]
    for threads in [1, 2, 8, None]:
        counts = pricemaps.Model(seed=5).density(n, chains=6, threads=threads)
        assert counts.tolist() == expected, threads
    one = pricemaps.Model(seed=5).density(n, chains=1, threads=8)
    assert one.tolist() == pricemaps.Model(seed=5).density(n).tolist()
    assert one.tolist() != expected
    fit = pricemaps.Model(seed=5).fit(n, chains=6)
    header, row = run_batch("--seed", "5", "fit", str(n), "--chains", "6").out.splitlines()
    assert fit["total_variation"] == float(row.split(",")[1])


def test_chains_too_short_to_forget_their_start_warn_and_bad_counts_are_refused():
    with pytest.warns(RuntimeWarning, match="density: each of the 15 chains takes 200 steps"):
        pricemaps.Model().density(3000, chains=15)
    for chains, kind, said in [(0, ValueError, "chains=0: the number of chains must be a whole number from 1 to 65536, not '0'"),
                               (2.5, ValueError, "chains=2.5: the number of chains must be a whole number from 1 to 65536, not '2.5'"),
                               ("4", TypeError, "chains='4': the number of chains must be a whole number from 1 to 65536, not ''4''")]:
        with pytest.raises(kind, match=f"^{re.escape(said)}$"):
            pricemaps.Model().density(10, chains=chains)
    with pytest.raises(ValueError, match="^threads=0: the number of threads must be a whole number from 1 to 1024"):
        pricemaps.Model().fit(10, threads=0)
    with pytest.raises(TypeError, match="^threads='2': the number of threads must be a whole number from 1 to 1024"):
        pricemaps.Model().fit(10, threads="2")
