"""Ctrl+C, or the cancellation of the token a long call runs under, stops the call within a fraction
of a second with KeyboardInterrupt, leaves the model as it was and no partial file behind; and
the look for Ctrl+C costs a long call nothing beside a busy Python thread."""

import os
import signal
import sys
import threading
import time

import pytest

import pricemaps
from conftest import STOP_WITHIN, same_bits, steps


def interrupt_after(seconds):
    """Sends SIGINT to this process, as Ctrl+C does, from a timer; returns when it was sent."""
    sent = {}

    def send():
        sent["at"] = time.monotonic()
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(seconds, send)
    timer.start()
    return timer, sent


@pytest.mark.parametrize("run", [
    lambda model, tmp_path: model.density(1e10),
    lambda model, tmp_path: model.fit(1e10, initial=3),
    lambda model, tmp_path: model.path(2e8),
    lambda model, tmp_path: model.figure("density", 1e10),
    lambda model, tmp_path: model.figure("path", 1e10),
], ids=["density", "fit", "path", "figure density", "figure path"])
def test_ctrl_c_stops_a_long_run_and_leaves_the_sequence_where_it_was(run, tmp_path):
    model = pricemaps.Model(seed=21)
    timer, sent = interrupt_after(0.3)
    with pytest.raises(KeyboardInterrupt):
        run(model, tmp_path)
    stopped = time.monotonic()
    timer.join()
    assert stopped - sent["at"] < STOP_WITHIN
    assert same_bits(model.path(1000), pricemaps.Model(seed=21).path(1000))


def test_ctrl_c_stops_a_long_save_with_no_file_left(tmp_path):
    earlier = tmp_path / "run.txt"
    earlier.write_bytes(b"the earlier run\r\n")
    model = pricemaps.Model(seed=2)
    timer, sent = interrupt_after(0.3)
    with pytest.raises(KeyboardInterrupt):
        model.save(earlier, 1e10)
    stopped = time.monotonic()
    timer.join()
    assert stopped - sent["at"] < STOP_WITHIN
    assert earlier.read_bytes() == b"the earlier run\r\n"
    assert [p.name for p in tmp_path.iterdir()] == ["run.txt"]
    assert same_bits(model.path(100), pricemaps.Model(seed=2).path(100))


def test_ctrl_c_reaches_a_handler_set_from_python_during_a_long_call():
    class Stop(Exception):
        pass

    def handler(signum, frame):
        raise Stop

    previous = signal.signal(signal.SIGINT, handler)
    try:
        model = pricemaps.Model(seed=21)
        timer, sent = interrupt_after(0.3)
        with pytest.raises(Stop):
            model.density(1e10)
        stopped = time.monotonic()
        timer.join()
    finally:
        signal.signal(signal.SIGINT, previous)
    assert stopped - sent["at"] < STOP_WITHIN
    assert same_bits(model.path(1000), pricemaps.Model(seed=21).path(1000))


def test_a_cancelled_token_stops_the_long_calls_under_it_and_no_other():
    model = pricemaps.Model(seed=21)
    other = pricemaps.Model(seed=22)
    token = pricemaps._pricemaps._Cancellation()
    stopped = {}

    def under_token():
        try:
            token.run(lambda: model.density(1e11))
        except KeyboardInterrupt:
            stopped["at"] = time.monotonic()

    worker = threading.Thread(target=under_token)
    worker.start()
    time.sleep(0.2)
    cancelled = time.monotonic()
    token.cancel()
    # A call beside it, under no token of the sweep's, runs to its end.
    assert other.density(steps(1e6)).sum() == steps(1e6)
    worker.join(10)
    assert stopped["at"] - cancelled < STOP_WITHIN
    assert same_bits(model.path(1000), pricemaps.Model(seed=21).path(1000))
    # Cancelled for good: a call started under it stops at once.
    with pytest.raises(KeyboardInterrupt):
        token.run(lambda: model.density(1e11))


def test_a_long_call_on_a_worker_thread_never_takes_the_interpreter_lock_until_it_returns(tmp_path):
    # With a switch interval far longer than the test, a thread that holds the interpreter lock
    # keeps it until it lets it go itself. The saver lets it go only inside its save, where this
    # thread takes it and holds it for a second: a call that took the lock back to look for
    # Ctrl+C would stand still at its first look. A save of some 0.05 s of steps ends with its
    # rename, seen once the lock is free again. (The look on the main thread, every second or at
    # a Ctrl+C only, is timed by bench/python_scale.py.)
    model = pricemaps.Model(seed=5)
    target = tmp_path / "run.txt"
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        started = threading.Event()
        saver = threading.Thread(target=lambda: (started.set(), model.save(target, steps(3e5))))
        saver.start()
        started.wait()  # returns when the saver lets the lock go: inside its save
        until = time.monotonic() + 1
        while time.monotonic() < until:  # holds the lock: no call that releases it
            pass
        done_while_held = not saver.is_alive() or target.exists()
    finally:
        sys.setswitchinterval(interval)
    saver.join()
    assert done_while_held
    assert target.exists()


@pytest.mark.parametrize("question", [
    lambda model: model.check(),
    lambda model: model.nstep(1e12),
    lambda model: model.mixing(1e-9, from_all=True),
], ids=["check", "nstep", "mixing"])
def test_an_analysis_under_a_cancelled_token_stops_with_keyboard_interrupt(question):
    token = pricemaps._pricemaps._Cancellation()
    token.cancel()
    model = pricemaps.Model(s=50, c=0.001)
    with pytest.raises(KeyboardInterrupt):
        token.run(lambda: question(model))
    assert question(model) is not None
