"""Long calls let other threads run: two models in two threads give what they give one after the
other, and calls on one model from two threads take turns."""

import concurrent.futures
import threading
import time

import numpy as np

import pricemaps
from conftest import same_bits, steps

STEPS = steps(2_000_000)


def work(settings):
    model = pricemaps.Model(**settings)
    return model.path(STEPS), model.density(STEPS), model.check()


def test_two_models_in_two_threads_give_what_they_give_one_after_the_other():
    settings = [{"s": 5, "seed": 1}, {"s": 40, "c": 0.02, "seed": 2}]
    one_after_other = [work(s) for s in settings]
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        at_once = list(pool.map(work, settings))
    for (path, counts, check), (path2, counts2, check2) in zip(one_after_other, at_once):
        assert same_bits(path, path2)
        assert np.array_equal(counts, counts2)
        assert check == check2


def test_a_long_call_lets_other_threads_run():
    model = pricemaps.Model(seed=6)
    done = threading.Event()
    worker = threading.Thread(target=lambda: (model.density(steps(4e7)), done.set()))
    start = time.monotonic()
    worker.start()
    # Were the interpreter lock held for the whole count, this thread would only wake from its
    # sleep when the count is over.
    time.sleep(0.05)
    woke = time.monotonic() - start
    worker.join()
    whole = time.monotonic() - start
    assert done.is_set()
    assert whole > 0.2 and woke < whole / 2, (woke, whole)


def test_calls_on_one_model_from_two_threads_take_turns():
    shared = pricemaps.Model(seed=9)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        results = list(pool.map(lambda _: shared.density(STEPS), range(2)))
    # Each call counted a whole run of its own along the one sequence: together they are the
    # visits of one model's two runs one after the other, whichever ran first.
    reference = pricemaps.Model(seed=9)
    first, second = reference.density(STEPS), reference.density(STEPS)
    assert sorted(map(tuple, results)) == sorted([tuple(first), tuple(second)])
