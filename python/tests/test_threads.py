"""Long calls let other threads run: two models in two threads give what they give one after the
other, and calls on one model from two threads take turns."""

import concurrent.futures
import time

import numpy as np

import pricemaps
from conftest import same_bits

STEPS = 2_000_000


def work(settings):
    model = pricemaps.Model(**settings)
    return model.path(STEPS), model.density(STEPS), model.check()


def test_two_models_in_two_threads_give_what_they_give_one_after_the_other():
    settings = [{"s": 5, "seed": 1}, {"s": 40, "c": 0.02, "seed": 2}]
    start = time.perf_counter()
    one_after_other = [work(s) for s in settings]
    sequential = time.perf_counter() - start
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        start = time.perf_counter()
        at_once = list(pool.map(work, settings))
        concurrent_time = time.perf_counter() - start
    for (path, counts, check), (path2, counts2, check2) in zip(one_after_other, at_once):
        assert same_bits(path, path2)
        assert np.array_equal(counts, counts2)
        assert check == check2
    # The two ran side by side, not one behind the other's lock (generous for a busy machine).
    assert concurrent_time < 0.9 * sequential, (concurrent_time, sequential)


def test_calls_on_one_model_from_two_threads_take_turns():
    shared = pricemaps.Model(seed=9)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        results = list(pool.map(lambda _: shared.density(STEPS), range(2)))
    # Each call counted a whole run of its own along the one sequence: together they are the
    # visits of one model's two runs one after the other, whichever ran first.
    reference = pricemaps.Model(seed=9)
    first, second = reference.density(STEPS), reference.density(STEPS)
    assert sorted(map(tuple, results)) == sorted([tuple(first), tuple(second)])
