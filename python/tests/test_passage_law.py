"""The law of the first passage, its quantiles, the structure and stationary law of a chain, any chain
as a Chain, and assess: against the batch tool's commands on the same model and series, bit for bit,
and refused as it refuses them."""

import pickle

import numpy as np
import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options

SETTINGS = {"s": 5, "sigma": 0.7}


def test_first_passage_and_quantiles_equal_the_batch_tools():
    model = pricemaps.Model(**SETTINGS)
    options = set_options(SETTINGS)
    for region, flags in [("cell", []), ("below", ["--below"]), ("above", ["--above"])]:
        table = run_batch(*options, "--initial", "7", "passage", "9", *flags, "--law", "300").matrix()
        law = model.first_passage(9, 300, region=region, initial=7)
        assert same_bits(law, table[:, 1]), region
        frame = model.first_passage(9, 300, region=region, initial=7, as_frame=True)
        assert same_bits(frame["cumulative"].to_numpy(), table[:, 2])
        assert list(frame["step"]) == list(range(1, 301))
        assert frame["cumulative"].iloc[-1] + frame.attrs["later"] + frame.attrs["never"] == pytest.approx(1, abs=1e-14)
    rows = run_batch(*options, "--initial", "7", "passage", "3", "--below", "--quantiles", "0.5,0.99").rows()
    assert model.passage_quantiles(3, [0.5, 0.99], region="below", initial=7) == {
        float(level): int(step) for level, step in rows}
    by = run_batch(*options, "--initial", "7", "passage", "3", "--below", "--by", "1000").rows()
    assert model.passage_by(3, 1000, region="below", initial=7)["cumulative"] == float(by[0][1])


def test_a_chain_of_the_models_own_matrix_answers_as_the_model_does():
    model = pricemaps.Model(**SETTINGS)
    chain = pricemaps.Chain(model.chain, model.settings["KK"])
    assert same_bits(chain.matrix, model.chain)
    assert not chain.matrix.flags.writeable
    assert same_bits(chain.passage(9), model.passage(9))
    assert same_bits(chain.hitting(4, 12), model.hitting(4, 12))
    assert same_bits(chain.nstep(77, initial=7), model.nstep(77, initial=7))
    assert same_bits(chain.first_passage(9, 50, region="above"), model.first_passage(9, 50, region="above"))
    assert chain.passage_quantiles(9) == model.passage_quantiles(9)
    assert chain.mixing(0.1)["steps"] == model.mixing(0.1)["steps"]
    assert np.allclose(chain.stationary(), model.stationary(), rtol=1e-12, atol=0)
    assert same_bits(model.stationary(), model.target)
    for name, column in model.classes().items():
        assert list(column) == list(chain.classes()[name]), name
    copy = pickle.loads(pickle.dumps(chain))
    assert same_bits(copy.passage(9), chain.passage(9)) and copy.KK == chain.KK


def test_a_chain_is_built_once_and_never_read_unbuilt():
    model = pricemaps.Model()
    unbuilt = pricemaps.Chain.__new__(pricemaps.Chain)
    with pytest.raises(TypeError, match="never built"):
        unbuilt.passage(5)
    assert repr(unbuilt) == "<pricemaps.Chain, never built>"
    chain = pricemaps.Chain(model.chain)
    with pytest.raises(TypeError, match="already built"):
        chain.__init__(model.chain, 10)
    assert chain.KK == 20


def test_classes_of_an_estimated_chain_name_the_cells_never_visited():
    prices = pricemaps.Model(seed=4).path(3000)
    estimate = pricemaps.estimate(prices)
    classes = pricemaps.Chain(estimate["chain"], 20).classes()
    never_left = (estimate["counts"].sum(axis=1) == 0)
    assert [kind in ("never_left", "unvisited") for kind in classes["kind"]] == list(never_left)
    assert set(classes["kind"]) <= {"recurrent", "transient", "never_left", "unvisited"}


def test_assess_equals_the_batch_tools(tmp_path):
    prices = pricemaps.Model(seed=5).path(20000)
    (tmp_path / "prices.txt").write_text("\n".join(repr(float(p)) for p in prices) + "\n")
    rows = run_batch("--seed", "9", "assess", str(tmp_path / "prices.txt"), "--parts", "5", "--simulate", "9").rows()
    assessed = pricemaps.assess(prices, KK=20, parts=5, simulate=9, seed=9)
    for name, statistic, df, p_value, simulated in rows:
        test = assessed[name]
        assert (test["statistic"], test["df"], test["p_value"], test["simulated_p_value"]) == (
            float(statistic), int(df), float(p_value), float(simulated))
    assert assessed["seed"] == 9
    assert "seed" in pricemaps.assess(prices, simulate=2)


@pytest.mark.parametrize("call, message", [
    (lambda m: pricemaps.Chain(-m.chain), r"^Chain: the matrix: row 1: the entry -0\.\d+ in column 1 is negative$"),
    (lambda m: pricemaps.Chain(m.chain[:5]), r"^Chain: the matrix: the chain must be a 200 x 200 matrix, not 5 x 200$"),
    (lambda m: pricemaps.Chain(m.chain, KK=-1), r"^KK=-1: KK must lie from 1e-300 to 1e300$"),
    (lambda m: m.first_passage(9, 0), r"^n=0: the number of steps must be a whole number from 1"),
    (lambda m: m.first_passage(9, 10**7 + 1), r"^n=10000001: N must be a whole number from 1 to 10000000"),
    (lambda m: m.first_passage(9, 5, region="up"), r"^region='up': region must be 'cell', 'below' or 'above'"),
    (lambda m: m.first_passage(25, 5), r"^first_passage: the price 25 must lie from 0 to KK \(20\)$"),
    (lambda m: m.passage_quantiles(9, [0.5, 1]), r"^passage_quantiles: each level of --quantiles must lie strictly"),
    (lambda m: pricemaps.assess([5.0] * 13), r"^assess: the series holds 12 transitions: the order test needs"),
    (lambda m: pricemaps.assess([1.0, 30.0] * 20), r"^assess: index 1: the price 30 lies outside \[0, KK\]"),
], ids=["negative", "shape", "KK", "n=0", "n above 1e7", "region", "price", "level", "short", "outside"])
def test_bad_calls_are_refused_with_the_batch_tools_words(call, message):
    with pytest.raises(ValueError, match=message):
        call(pricemaps.Model())


def test_a_target_never_reached_is_refused():
    model = pricemaps.Model()
    trapped = np.array(model.chain)
    trapped[0] = 0
    trapped[0, 0] = 1
    chain = pricemaps.Chain(trapped)
    with pytest.raises(ValueError, match=r"^first_passage: from cell 1 the chain never reaches cell 101"):
        chain.first_passage(10, 5, initial=0)
    with pytest.raises(ValueError, match=r"^stationary|^mixing"):
        pricemaps.Chain(np.eye(200)).mixing()
