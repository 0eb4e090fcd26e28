"""Ctrl+C stops a long call within a fraction of a second with KeyboardInterrupt, leaves the model
as it was and no partial file behind."""

import os
import signal
import threading
import time

import pytest

import pricemaps
from conftest import STOP_WITHIN, same_bits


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
], ids=["density", "fit", "path"])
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
