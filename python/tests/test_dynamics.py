"""The fit of the dynamics and the likelihood against the batch tool's, the Fit they give, and the
series they refuse."""

import pickle

import numpy as np
import pytest

import pricemaps
from conftest import run_batch


@pytest.fixture(scope="module")
def series(tmp_path_factory):
    prices = pricemaps.Model(seed=5).path(5000)
    path = tmp_path_factory.mktemp("dynamics") / "prices.txt"
    path.write_text("".join(f"{price!r}\n" for price in prices))
    return prices, str(path)


def test_the_fit_is_the_batch_tools_and_its_model_gives_its_likelihood(series):
    prices, path = series
    fit = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20)
    table = run_batch("calibrate", path, "--dynamics", "--s", "13", "--set", "KK=20").out
    lines = table.splitlines()
    assert lines[0] == "name,value,stderr,low,high"
    for line, (name, value, stderr, low, high) in zip(lines[1:], fit.rows):
        fields = line.split(",")
        assert fields[0] == name
        if name == "settings":
            assert fields[1] == value
        else:
            assert (float(fields[1]) if fields[1] else None) == value
            assert (float(fields[2]) if fields[2] else None) == stderr
    assert len(lines) == len(fit.rows) + 1
    assert isinstance(fit.model, pricemaps.Model)
    assert fit.model.settings["KK"] == 20 and fit.model.settings["s"] == 13
    answer = pricemaps.likelihood(prices, fit.model)
    assert answer["log_likelihood"] == fit.log_likelihood
    assert answer["transitions"] == len(prices) - 1 and answer["first_zero_probability_index"] is None
    assert fit.test["lr_df"] == answer["lr_df"]
    # A Fit travels by pickle with its model.
    again = pickle.loads(pickle.dumps(fit))
    assert again.settings == fit.settings and again.model.settings == fit.model.settings


def test_the_likelihood_is_the_batch_tools(series):
    prices, path = series
    model = pricemaps.Model(s=3, c=0.2)
    answer = pricemaps.likelihood(prices, model)
    rows = dict(line.split(",") for line in run_batch("--set", "s=3", "--set", "c=0.2", "likelihood", path).out.splitlines()[1:])
    assert rows["zero_probability_transitions"] == str(answer["zero_probability_transitions"])
    assert answer["zero_probability_transitions"] > 0 and answer["log_likelihood"] == -np.inf
    assert int(rows["first_zero_probability_line"]) == answer["first_zero_probability_index"] + 1


def test_the_bootstrap_repeats_from_its_seed_on_any_number_of_threads(series):
    prices, _ = series
    one = pricemaps.calibrate(prices[:2000], dynamics=True, s=13, KK=20, bootstrap=4, seed=9, threads=1)
    three = pricemaps.calibrate(prices[:2000], dynamics=True, s=13, KK=20, bootstrap=4, seed=9, threads=3)
    assert one.rows == three.rows and one.seed == 9
    assert one.test["lr_bootstrap_p_value"] is not None
    drawn = pricemaps.calibrate(prices[:2000], dynamics=True, s=13, KK=20, bootstrap=2)
    assert isinstance(drawn.seed, int)


@pytest.mark.parametrize(
    "prices, kwargs, error, words",
    [
        ([3.0, 4.0, 0.0, 5.0], {}, ValueError, "calibrate: index 2: the price 0 is not above 0"),
        ([3.0, 3.0, 3.0], {}, ValueError, "the same"),
        ([3.0, 3.1, 10.0, 9.9], {"KK": 20}, ValueError, "index 2: the price 10 lies 69 cells"),
        ([3.0, 3.1, 3.2], {"KK": 20}, ValueError, "fewer than the 4 parameters"),
        ([3.0, 3.1, 3.2], {"shape": "wide"}, ValueError, "^shape='wide': one of 'constant', 'free'"),
        ([3.0, 3.1, 3.2], {"shape": 1}, TypeError, "^shape=1: one of 'constant', 'free'"),
        ([3.0, 3.1, 3.2], {"s": 0}, ValueError, "^s=0: a whole number from 1 to 50"),
        ([3.0, 3.1, 3.2], {"s": 2.5}, TypeError, "^s=2.5: a whole number from 1 to 50"),
        ([3.0, 3.1, 3.2], {"bootstrap": -1}, ValueError, "^bootstrap=-1: "),
        ([3.0, 3.1, 3.2], {"bootstrap": "10"}, TypeError, "^bootstrap='10': "),
    ],
)
def test_what_the_fit_refuses(prices, kwargs, error, words):
    with pytest.raises(error, match=words):
        pricemaps.calibrate(prices, dynamics=True, **kwargs)


def test_options_of_the_fit_need_dynamics():
    with pytest.raises(TypeError, match="shape, s go with dynamics=True"):
        pricemaps.calibrate([3.0, 3.1], shape="free", s=3)
    assert set(pricemaps.calibrate([3.0, 3.1, 3.3])) >= {"mu", "sigma", "KK"}
