"""Models as Python objects: never half-built, built once, and carried by pickle and copy with their
tables and their random sequence; a long call in a daemon thread ends cleanly at the interpreter's
exit."""

import copy
import os
import pickle
import subprocess
import sys
import textwrap
import time

import numpy as np
import pytest

import pricemaps
from conftest import SANITIZED_BUILD, same_bits

TABLES = ["target", "chain", "up_chain", "down_chain"]


def never_built():
    return pricemaps.Model.__new__(pricemaps.Model)


@pytest.mark.parametrize("use", [
    lambda m: m.settings, lambda m: m.target, lambda m: m.chain, lambda m: m.split, lambda m: m.path(3),
    lambda m: m.density(3), lambda m: m.fit(3), lambda m: m.check(), lambda m: m.passage(3),
    lambda m: m.hitting(2, 4), lambda m: m.nstep(2), lambda m: m.mixing(), lambda m: m.maps([0.5]),
    lambda m: m.reseed(1), lambda m: m.save("never.txt", 3), lambda m: pickle.dumps(m), lambda m: copy.copy(m),
], ids=["settings", "target", "chain", "split", "path", "density", "fit", "check", "passage", "hitting", "nstep",
        "mixing", "maps", "reseed", "save", "pickle", "copy"])
def test_a_model_whose_init_never_ran_refuses_every_use_with_type_error(use):
    model = never_built()
    with pytest.raises(TypeError, match="never built"):
        use(model)
    assert repr(model) == "<pricemaps.Model, never built>"


def test_a_method_called_on_another_object_is_a_type_error():
    with pytest.raises(TypeError, match="expected a pricemaps.Model"):
        pricemaps.Model.path(5, 3)


def test_a_model_is_built_once_and_init_again_is_refused():
    model = pricemaps.Model(s=5, seed=3)
    chain = model.chain
    before = chain.copy()
    for again in [lambda: model.__init__(mu=2), lambda: model.__setstate__(model.__getstate__())]:
        with pytest.raises(TypeError, match="already built"):
            again()
    assert model.settings == pricemaps.Model(s=5).settings
    assert same_bits(chain, before)
    assert same_bits(model.path(100), pricemaps.Model(s=5, seed=3).path(100))
    # A never-built model may be built by its __init__, once.
    late = never_built()
    late.__init__(s=5, seed=3)
    assert same_bits(late.path(100), pricemaps.Model(s=5, seed=3).path(100))
    with pytest.raises(ValueError):
        never_built().__init__(s=0)


@pytest.mark.parametrize("carry", [
    lambda m: pickle.loads(pickle.dumps(m)),
    lambda m: pickle.loads(pickle.dumps(m, protocol=2)),
    copy.copy,
    copy.deepcopy,
], ids=["pickle", "pickle-protocol-2", "copy", "deepcopy"])
def test_a_carried_model_has_the_same_tables_and_continues_the_same_sequence(carry, tmp_path):
    model = pricemaps.Model(mu=2.1, sigma=0.7, KK=30, s=40, c=0.02, d7=0.5, alpha=0.3, seed=12)
    model.path(1000)  # the sequence is somewhere in its engine's block of words
    carried = carry(model)
    assert carried is not model
    assert carried.settings == model.settings
    for table in TABLES:
        assert same_bits(getattr(carried, table), getattr(model, table)), table
    assert same_bits(carried.path(5000), model.path(5000))
    # Each goes on by itself.
    carried.density(100)
    assert not same_bits(carried.path(10), model.path(10))


def test_a_loaded_model_is_carried_with_its_file_inputs(tmp_path):
    run = tmp_path / "run.txt"
    pricemaps.Model(s=9, KK=25, alpha=0.35, seed=4).save(run, 10)
    loaded = pricemaps.Model.load(run, seed=6)
    carried = pickle.loads(pickle.dumps(loaded))
    for table in TABLES:
        assert same_bits(getattr(carried, table), getattr(loaded, table)), table
    assert same_bits(carried.path(300), loaded.path(300))


def damaged(change):
    state = pricemaps.Model(seed=1).__getstate__()
    change(state)
    return state


@pytest.mark.parametrize("state, kind, message", [
    (damaged(lambda s: s.update(version="0.0.9")), ValueError,
     r"written by pricemaps 0\.0\.9 and this is pricemaps .*equal versions"),
    (damaged(lambda s: s.pop("version")), ValueError, "names no pricemaps version"),
    (damaged(lambda s: s.update(random="1 2 3")), ValueError, "random sequence is no position"),
    (damaged(lambda s: s["inputs"].update(c=[0.5] * 13)), ValueError, "c"),
    (damaged(lambda s: s["inputs"].update(s=2.5)), ValueError, "s must be a whole number"),
    (damaged(lambda s: s["inputs"].update(d=[0.9] * 12)), ValueError, "'d' holds 12 numbers, not 13"),
    (damaged(lambda s: s["inputs"].update(sigma=float("nan"))), ValueError, "'sigma' is no finite number"),
    (damaged(lambda s: s["inputs"].update(sigma=-1.0)), ValueError, "target law"),
    ("not a state", TypeError, "no dict"),
])
def test_a_pickle_of_another_version_or_damaged_is_refused(state, kind, message):
    with pytest.raises(kind, match=message):
        never_built().__setstate__(state)


def test_a_pickle_of_another_version_says_so_when_unpickled():
    data = pickle.dumps(pricemaps.Model())
    other = data.replace(pricemaps.__version__.encode(), b"9.9")
    assert other != data
    with pytest.raises(ValueError, match=r"written by pricemaps 9\.9"):
        pickle.loads(other)


# The interpreter's exit while a daemon thread is inside a long call: the call stops, a save removes
# its temporary file, and the process ends with the main thread's status, quietly.
EXIT_CALLS = {
    "density": "model.density(1e11)",
    "fit": "model.fit(1e11)",
    "path": "model.path(3e7)",
    "save": "model.save(folder + '/run.txt', 1e11)",
    "assess": "pricemaps.assess(model.path(20000), simulate=1000000, seed=1)",
    "first_passage": "model.first_passage(0.5, 1e7, initial=19)",
}


@pytest.mark.parametrize("call", EXIT_CALLS.values(), ids=EXIT_CALLS.keys())
def test_the_interpreter_exits_cleanly_while_a_daemon_thread_is_inside_a_long_call(call, tmp_path):
    (tmp_path / "run.txt").write_bytes(b"the earlier run\r\n")
    script = textwrap.dedent(f"""
        import sys, threading, time
        import pricemaps
        folder = sys.argv[1]
        model = pricemaps.Model(seed=1)
        started = threading.Event()
        def work():
            started.set()
            {call}
        threading.Thread(target=work, daemon=True).start()
        started.wait()
        time.sleep(0.2)
        sys.exit(3)
    """)
    start = time.monotonic()
    done = subprocess.run([sys.executable, "-c", script, str(tmp_path)], capture_output=True, text=True,
                          timeout=60)
    took = time.monotonic() - start
    assert done.returncode == 3, done.stderr
    assert "terminate" not in done.stderr and "Fatal" not in done.stderr, done.stderr
    assert sorted(p.name for p in tmp_path.iterdir()) == ["run.txt"]
    assert (tmp_path / "run.txt").read_bytes() == b"the earlier run\r\n"
    assert took < (30 if SANITIZED_BUILD else 10), took
