"""The model's tables against the batch tool's CSV of the same model, bit for bit."""

import numpy as np
import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options

MODELS = [
    {},
    {"s": 1, "c": 0.3, "d": 0.5},
    {"mu": 1.7, "sigma": 0.6, "KK": 35, "s": 50, "c": 0.015, "d": 0.8, "alpha": 0.35},
    {"s": 7, "c3": 0.1, "d5": 0.25, "alpha": 0.6},
]


@pytest.mark.parametrize("settings", MODELS, ids=lambda s: ",".join(f"{k}={v}" for k, v in s.items()) or "start")
def test_every_table_equals_the_batch_tools_csv(settings):
    model = pricemaps.Model(**settings)
    options = set_options(settings)

    target = run_batch(*options, "target").matrix()
    assert same_bits(model.target, target[:, 1])
    assert same_bits(np.arange(1, 201), target[:, 0])

    for name, command in [("chain", "chain"), ("up_chain", "upchain"), ("down_chain", "downchain")]:
        assert same_bits(getattr(model, name), run_batch(*options, command).matrix(header=False)), name

    split = run_batch(*options, "split").matrix()
    for column, field in enumerate(["upMass", "downMass", "probUp", "probDown"], start=1):
        assert same_bits(model.split[field], split[:, column]), field
        assert same_bits(getattr(model.split, field), split[:, column]), field

    points = [0, 0.001, 0.123, 0.25, 0.5, 0.61803, 0.999, 1]
    up, down = model.maps(points)
    maps = run_batch(*options, "maps", *map(repr, points)).matrix()
    assert same_bits(up, maps[:, 1])
    assert same_bits(down, maps[:, 2])


def test_tables_are_read_only_views_of_the_model():
    model = pricemaps.Model(s=5)
    for name, shape in [("target", (200,)), ("chain", (200, 200)), ("up_chain", (200, 200)),
                        ("down_chain", (200, 200))]:
        table = getattr(model, name)
        assert table.dtype == np.float64 and table.shape == shape, name
        assert not table.flags.writeable, name
        with pytest.raises(ValueError):
            table[0] = 1.0
        # No copy: every look at a table sees the same memory.
        assert table.ctypes.data == getattr(model, name).ctypes.data, name
    assert not model.split.flags.writeable
    with pytest.raises(ValueError):
        model.split.probUp[0] = 0.5


def test_a_table_outlives_its_model():
    chain = pricemaps.Model(s=3).chain
    expected = chain.copy()
    # The model object is kept alive by the array; building others must not disturb its memory.
    others = [pricemaps.Model(s=40) for _ in range(3)]
    assert same_bits(chain, expected)
    assert np.allclose(chain.sum(axis=1), 1.0)
    del others


def test_maps_keep_the_shape_of_the_points_and_refuse_points_outside_0_1():
    model = pricemaps.Model()
    points = np.linspace(0, 1, 12).reshape(3, 4)
    up, down = model.maps(points)
    assert up.shape == (3, 4) and down.shape == (3, 4)
    flat_up, flat_down = model.maps(points.ravel())
    assert same_bits(up.ravel(), flat_up) and same_bits(down.ravel(), flat_down)
    assert model.maps(0.3)[0].shape == ()
    for bad, text in [(1.5, "1.5"), (-0.1, "-0.1"), (float("nan"), "nan")]:
        with pytest.raises(ValueError, match=f"^points: the point '{text}' is not a number from 0 to 1$"):
            model.maps([0.5, bad])
    with pytest.raises((ValueError, TypeError)):
        model.maps(["x"])


def test_the_chain_is_in_detailed_balance_with_the_target():
    model = pricemaps.Model(mu=2.0, sigma=0.8, s=20, c=0.02)
    flow = model.target[:, None] * model.chain
    assert np.max(np.abs(flow - flow.T)) < 1e-15
    assert np.max(np.abs(model.target @ model.chain - model.target)) < 1e-15


def test_prices_that_do_not_lie_on_the_boundary_of_a_double_are_read_as_the_same_prices():
    # A float64 view of bytes at an odd offset, as an array unpickled from a buffer can be.
    prices = pricemaps.Model(seed=4).path(2000)
    raw = bytearray(1 + prices.nbytes)
    raw[1:] = prices.tobytes()
    unaligned = np.frombuffer(raw, dtype=np.float64, offset=1)
    assert not unaligned.flags.aligned
    assert pricemaps.estimate(unaligned)["transitions"] == pricemaps.estimate(prices)["transitions"]
    assert pricemaps.calibrate(unaligned) == pricemaps.calibrate(prices)
