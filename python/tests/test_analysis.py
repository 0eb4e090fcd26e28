"""Passage, hitting, the law after n steps, mixing, estimate and calibrate against the batch tool's
commands on the same model and series, bit for bit, and refused as it refuses them."""

import numpy as np
import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options

MODELS = [{"s": 1, "c": 0.3, "d": 0.6}, {}, {"s": 50, "c": 0.015, "d": 0.85, "mu": 2.0}]


@pytest.mark.parametrize("settings", MODELS, ids=lambda s: f"s={s.get('s', 13)}")
def test_chain_questions_equal_the_batch_tools(settings):
    model = pricemaps.Model(**settings)
    options = set_options(settings)
    assert same_bits(model.passage(7.5), run_batch(*options, "passage", "7.5").matrix()[:, 1])
    assert same_bits(model.hitting(4, 12.25), run_batch(*options, "hitting", "4", "12.25").matrix()[:, 1])
    for region in ["below", "above"]:
        assert same_bits(model.passage(7.5, region=region),
                         run_batch(*options, "passage", "7.5", "--" + region).matrix()[:, 1])
    for n, initial in [(1, None), (37, 3.5), (5000, 19)]:
        extra = [] if initial is None else ["--initial", str(initial)]
        law = run_batch(*options, *extra, "nstep", str(n)).matrix()[:, 1]
        assert same_bits(model.nstep(n, initial), law), (n, initial)


@pytest.mark.parametrize("kwargs, extra", [
    ({}, ["mixing"]),
    ({"eps": 0.01, "initial": 2}, ["--initial", "2", "mixing", "0.01"]),
    ({"from_all": True}, ["mixing", "--from", "all"]),
], ids=["start", "eps", "from_all"])
def test_mixing_times_equal_the_batch_tools(kwargs, extra):
    settings = {"s": 30, "c": 0.02}
    model = pricemaps.Model(**settings)
    options = set_options(settings)
    mixing = model.mixing(**kwargs)
    header, row = run_batch(*options, *extra).out.splitlines()
    assert list(mixing) == header.split(",")
    cell, eps, steps, relaxation = row.split(",")
    assert (mixing["cell"], mixing["eps"], mixing["steps"], mixing["relaxation_time"]) == (
        int(cell), float(eps), int(steps), float(relaxation))


def test_the_law_after_the_most_steps_is_the_target_law():
    # A Python int of 10**12 reaches the repeated squaring whole, and one more step is refused.
    model = pricemaps.Model(s=50, c=0.015)
    assert np.abs(model.nstep(10**12, initial=1) - model.target).max() < 1e-12
    with pytest.raises(ValueError, match=r"^n=1000000000001: the number of steps must be a whole number from 1 to "
                                         r"1e12, not '1000000000001'$"):
        model.nstep(10**12 + 1)


def test_the_squaring_questions_are_the_same_bits_on_any_number_of_threads_and_in_the_batch_tool():
    model = pricemaps.Model()
    law = model.nstep(10**12, threads=1)
    assert same_bits(law, run_batch("nstep", "1e12", "--threads", "3").matrix()[:, 1])
    chain = pricemaps.Chain(model.chain, model.settings["KK"])
    for threads in [2, 8, None]:
        assert same_bits(model.nstep(10**12, threads=threads), law), threads
        assert same_bits(chain.nstep(10**12, threads=threads), law), threads
    slowest = model.mixing(1e-10, from_all=True, threads=1)
    assert model.mixing(1e-10, from_all=True, threads=8) == slowest
    assert chain.mixing(1e-10, from_all=True, threads=2)["steps"] == slowest["steps"]
    by = model.passage_by(5, 10**12, threads=1)
    assert model.passage_by(5, 10**12, threads=8) == by
    assert by["cumulative"] == float(run_batch("passage", "5", "--by", "1e12", "--threads", "2").out.splitlines()[1]
                                     .split(",")[1])
    quantiles = model.passage_quantiles(5, [0.5, 0.999], region="below", threads=1)
    assert chain.passage_quantiles(5, [0.5, 0.999], region="below", threads=8) == quantiles
    with pytest.raises(ValueError, match="^threads=0: the number of threads must be a whole number from 1 to 1024"):
        model.nstep(5, threads=0)
    with pytest.raises(TypeError, match="^threads='2': the number of threads must be a whole number from 1 to 1024"):
        model.mixing(threads="2")


def test_answers_agree_with_numpy_on_the_models_own_chain():
    model = pricemaps.Model(s=6, c=0.08, seed=3)
    P = model.chain
    # The stationary law is the target law.
    values, vectors = np.linalg.eig(P.T)
    stationary = np.real(vectors[:, np.argmax(np.real(values))])
    assert np.allclose(stationary / stationary.sum(), model.target, atol=1e-12)
    # Passage into cell 60: steps = 1 + P restricted to the other cells times steps.
    target = 59
    others = [k for k in range(200) if k != target]
    steps = np.linalg.solve(np.eye(199) - P[np.ix_(others, others)], np.ones(199))
    passage = model.passage(60 * 0.1 - 0.05)
    assert passage[target] == 0
    assert np.allclose(passage[others], steps, rtol=1e-9)
    # The law after 50 steps from the start cell of the initial price 10.
    start = np.zeros(200)
    start[int(200 * ((10 + 0.0001) / 20))] = 1
    assert np.allclose(model.nstep(50, initial=10), start @ np.linalg.matrix_power(P, 50), atol=1e-14)


def test_estimate_and_calibrate_equal_the_batch_tools(tmp_path):
    model = pricemaps.Model(seed=5)
    prices = model.path(200000)
    series = tmp_path / "series.csv"
    series.write_text("price\n" + "\n".join(repr(float(p)) for p in prices) + "\n")

    estimate = pricemaps.estimate(prices)
    assert estimate["chain"].shape == (200, 200) and estimate["counts"].dtype == np.int64
    assert same_bits(estimate["chain"], run_batch("estimate", str(series)).matrix()[:, 1:])
    assert np.array_equal(estimate["counts"], run_batch("estimate", "--counts", str(series)).matrix()[:, 1:])
    assert estimate["transitions"] == 200000 and estimate["counts"].sum() == 200000
    # Any 1-D array-like: a list reads as the array does.
    assert same_bits(pricemaps.estimate(list(prices[:1000]), KK=20)["chain"], pricemaps.estimate(prices[:1000])["chain"])
    # Well-visited rows recover the model's chain, to the sampling error of some 1500 visits a row
    # (a few hundredths for the largest entries).
    visited = estimate["counts"].sum(axis=1) > 1500
    assert visited.sum() > 20
    assert np.abs(estimate["chain"][visited] - model.chain[visited]).max() < 0.05

    wide = prices * 3
    calibrated = pricemaps.calibrate(wide)
    header, row = run_batch("calibrate", str(write(tmp_path / "wide.txt", wide))).out.splitlines()
    fields = dict(zip(header.split(","), row.split(",")))
    assert (calibrated["mu"], calibrated["sigma"], calibrated["KK"], calibrated["prices"]) == (
        float(fields["mu"]), float(fields["sigma"]), float(fields["KK"]), int(fields["prices"]))
    built = pricemaps.Model(**calibrated["settings"])
    assert built.settings["KK"] == calibrated["KK"] and built.settings["mu"] == calibrated["mu"]


def test_calibrate_recovers_a_known_lognormal_law():
    rng = np.random.default_rng(2024)
    fit = pricemaps.calibrate(np.exp(rng.normal(2.1, 0.4, 200_000)))
    assert abs(fit["mu"] - 2.1) < 0.005 and abs(fit["sigma"] - 0.4) < 0.005


def write(path, prices):
    path.write_text("".join(f"{float(p)!r}\n" for p in prices))
    return path


@pytest.mark.parametrize("call, args, named", [
    (lambda m: m.passage(25), ["passage", "25"], "price=25"),
    (lambda m: m.passage(-1), ["passage", "-1"], "price=-1"),
    (lambda m: m.hitting(12, 4), ["hitting", "12", "4"], "low=12, high=4"),
    (lambda m: m.hitting(4, 4), ["hitting", "4", "4"], "low=4, high=4"),
    (lambda m: m.hitting(4, 4.05), ["hitting", "4", "4.05"], "low=4, high=4.05"),
    (lambda m: m.hitting(-2, 4), ["hitting", "-2", "4"], "low=-2, high=4"),
    (lambda m: m.hitting(2, 40), ["hitting", "2", "40"], "low=2, high=40"),
    (lambda m: m.nstep(0), ["nstep", "0"], "n=0"),
    (lambda m: m.nstep(2.5), ["nstep", "2.5"], "n=2.5"),
    (lambda m: m.mixing(0), ["mixing", "0"], "eps=0"),
    (lambda m: m.mixing(1), ["mixing", "1"], "eps=1"),
    (lambda m: m.mixing(1.5), ["mixing", "1.5"], "eps=1.5"),
], ids=lambda v: " ".join(v) if isinstance(v, list) else "")
def test_questions_without_sense_are_refused_with_the_batch_tools_message(call, args, named):
    expected = run_batch(*args, check=False)
    assert expected.status == 2
    with pytest.raises(ValueError) as raised:
        call(pricemaps.Model())
    # The batch tool's words after the arguments, named as the Python call names them.
    assert str(raised.value) == f"{named}: " + expected.message.removeprefix(f"{args[0]}: ")


@pytest.mark.parametrize("call, message", [
    (lambda m: m.passage("x"), "price='x': the price 'x' is not a finite decimal number"),
    (lambda m: m.passage(5, region=1), "region=1: region must be 'cell', 'below' or 'above'"),
    (lambda m: m.hitting(2, None), "high=None: HIGH 'None' is not a finite decimal number"),
    (lambda m: m.mixing("0.1"), "eps='0.1': EPS must be a number strictly between 0 and 1, not '0.1'"),
    (lambda m: m.nstep(3, initial="1"), "initial='1': the price must be a finite decimal number"),
    (lambda m: pricemaps.stream_seed(1, task=1.5), "task=1.5: task must be a whole number from 0 to 18446744073709551615"),
])
def test_a_value_of_the_wrong_type_is_a_type_error_naming_its_argument(call, message):
    with pytest.raises(TypeError) as raised:
        call(pricemaps.Model())
    assert str(raised.value) == message


def test_series_without_sense_are_refused(tmp_path):
    cases = [
        (lambda: pricemaps.estimate([]), "estimate: the series holds no price"),
        (lambda: pricemaps.estimate([3.0]), "estimate: the series holds one price: no transition to count"),
        (lambda: pricemaps.estimate([3, 25, 4, 30]),
         "estimate: index 1: the price 25 lies outside [0, KK] (KK = 20); 2 of the 4 prices do, and the series "
         "is refused: set a KK that holds it (see calibrate)"),
        (lambda: pricemaps.estimate([3, float("nan")]),
         "estimate: the price at index 1 is missing; missing='drop' drops the missing values, and no transition "
         "is counted across the gap one leaves"),
        (lambda: pricemaps.estimate([3, float("inf")]), "estimate: the price at index 1 (inf) is not a finite number"),
        (lambda: pricemaps.estimate([[1, 2], [3, 4]]), "prices: the prices must form a 1-D array, not one of shape (2, 2)"),
        (lambda: pricemaps.estimate([1, 2], KK=-1), None),
        (lambda: pricemaps.calibrate([2, 0, 3]), "calibrate: index 1: the price 0 is not above 0: a lognormal law has "
                                                 "only positive prices"),
        (lambda: pricemaps.calibrate([5, 5, 5]), "calibrate: every price of the series is the same: the fitted sigma would be 0"),
    ]
    for call, message in cases:
        with pytest.raises(ValueError) as raised:
            call()
        if message is not None:
            assert str(raised.value) == message
    # What holds no numbers is of the wrong type.
    for prices in (["x"], {"a": 1}):
        with pytest.raises(TypeError, match="^prices: the prices must be numbers that a float64 array holds"):
            pricemaps.calibrate(prices)
    # KK by the rule of the setting, with the batch tool's message.
    with pytest.raises(ValueError) as raised:
        pricemaps.estimate([1, 2], KK=-1)
    series = write(tmp_path / "s.txt", [1, 2])
    assert str(raised.value) == run_batch("--set", "KK=-1", "estimate", str(series), check=False).message


def test_series_come_as_arrays_of_any_layout_and_type_and_as_pandas_columns():
    pandas = pytest.importorskip("pandas")
    prices = pricemaps.Model(seed=9).path(3000)
    expected = pricemaps.estimate(prices)
    # A strided view, float32 and a pandas column are read as the float64 array they hold.
    strided = np.repeat(prices, 2)[::2]
    for given in (strided, pandas.DataFrame({"Close": prices})["Close"]):
        assert same_bits(pricemaps.estimate(given)["chain"], expected["chain"])
        assert pricemaps.calibrate(given) == pricemaps.calibrate(prices)
    thin = prices.astype(np.float32)
    assert pricemaps.estimate(thin)["transitions"] == 3000
    with pytest.raises(TypeError, match=r"^prices: the prices must be numbers"):
        pricemaps.calibrate(["x", 2])


def test_a_mixing_eps_below_the_floor_and_an_unknown_region_are_refused():
    expected = run_batch("mixing", "1e-17", check=False)
    assert expected.status == 4
    with pytest.raises(ValueError) as raised:
        pricemaps.Model().mixing(1e-17)
    assert str(raised.value) == expected.message
    assert "EPS is below the smallest distance that can be computed" in str(raised.value)
    with pytest.raises(ValueError, match="region must be 'cell', 'below' or 'above'"):
        pricemaps.Model().passage(8, region="beside")


def test_a_cell_law_far_from_its_lognormal_law_warns_with_the_figure():
    expected = run_batch("--set", "sigma=5", "target", check=False)
    with pytest.warns(RuntimeWarning, match="the cell law lies 0.0314"):
        pricemaps.Model(sigma=5)
    assert "warning: the cell law lies 0.0314" in expected.err
