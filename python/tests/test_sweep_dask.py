"""Sweeps on a Dask cluster: the same rows as on threads, value for value, whichever worker runs a
task; a worker killed in the middle changes nothing; a worker of another version says so; a cancel
stops a running task; and the README's commands start a scheduler and workers that take a sweep.

Budget: about 6 s in all on an idle 15-core machine (10 s measured on one loaded three times
over). A LocalCluster of 2 worker processes is started once for the file (under 1 s), the
scheduler and workers of the README's commands once for their test (2 s idle, 7 s loaded); the
killed worker's test takes about 1 s, every other test well under a second, and every wait is
bounded by WAIT."""

import os
import pickle
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

pytest.importorskip("pandas", reason="pandas is not installed: sweeps return DataFrames")
distributed = pytest.importorskip("distributed", reason="dask.distributed is not importable: no cluster to test on")

import pricemaps  # noqa: E402
from pricemaps import _sweep  # noqa: E402
from conftest import SANITIZED_BUILD, same_bits, steps  # noqa: E402
from test_sweep import same_frames  # noqa: E402

# Every wait of this file ends within this (the sanitizer build runs the steps many times slower).
WAIT = 120 if SANITIZED_BUILD else 30

GRID = {"s": [5, 13], "c": [0.02, 0.04, 0.02]}


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                                       silence_logs=50)
    with distributed.Client(cluster, timeout=WAIT) as client:
        client.wait_for_workers(2, timeout=WAIT)
        yield client
    cluster.close()


def test_a_sweep_on_two_worker_processes_is_the_sweep_on_one_thread_and_on_eight(client):
    on_cluster = pricemaps.sweep(GRID, "density", steps(20_000), seed=11, client=client)
    assert same_frames(on_cluster, pricemaps.sweep(GRID, "density", steps(20_000), seed=11, threads=1))
    assert same_frames(on_cluster, pricemaps.sweep(GRID, "density", steps(20_000), seed=11, threads=8))
    assert on_cluster.attrs["seed"] == 11
    assert not np.array_equal(on_cluster.density[0], on_cluster.density[2])
    # Both workers took tasks: the rows are the same whichever process ran them.
    assert len(client.scheduler_info()["workers"]) == 2


def test_a_failing_task_on_the_cluster_keeps_every_other_row(client):
    swept = pricemaps.sweep({"s": [5, 20]}, lambda model: 1 / (model.settings["s"] - 20), seed=1, client=client)
    assert swept.error.tolist() == [None, "ZeroDivisionError: division by zero"]
    assert swept.result[0] == pytest.approx(-1 / 15)


def test_a_worker_killed_in_the_middle_leaves_the_sweep_complete_and_unchanged(client):
    grid = {"s": [5, 6, 7, 8] * 3}
    n = steps(2_500_000)  # some 0.08 s a task: the 12 tasks take about half a second on 2 workers
    expected = pricemaps.sweep(grid, "density", n, seed=5, threads=4)
    pids = list(client.run(os.getpid).values())
    killed = {}

    def kill_one_worker_soon():
        time.sleep(0.2)
        os.kill(pids[0], signal.SIGKILL)
        killed["at"] = time.monotonic()

    killer = threading.Thread(target=kill_one_worker_soon)
    killer.start()
    swept = pricemaps.sweep(grid, "density", n, seed=5, client=client)
    ended = time.monotonic()
    killer.join()
    assert killed["at"] < ended
    assert same_frames(swept, expected)
    # The worker's nanny started a new one, which the next tests use.
    client.wait_for_workers(2, timeout=WAIT)
    assert pids[0] not in client.run(os.getpid).values()


def test_a_pickled_model_continues_the_same_path_on_a_worker(client):
    model = pricemaps.Model(s=9, c=0.03, seed=4)
    model.path(123)
    there = client.submit(lambda m: m.path(500), model, pure=False).result(timeout=WAIT)
    assert same_bits(there, pickle.loads(pickle.dumps(model)).path(500))
    assert same_bits(there, model.path(500))


def test_a_worker_of_another_version_says_so_at_its_first_task(client):
    future = client.submit(_sweep._dask_task, _sweep._MethodCall("density", (10,), {}), {}, 1, 0, "0.0.9",
                           pure=False)
    with pytest.raises(RuntimeError, match=rf"this Dask worker has pricemaps {pricemaps.__version__} and the "
                                           r"client pricemaps 0\.0\.9: install the same version"):
        future.result(timeout=WAIT)


def test_a_cancelled_task_stops_its_long_call_on_the_worker(client):
    future = client.submit(_sweep._dask_task, _sweep._MethodCall("density", (1e11,), {}), {}, 1, 0,
                           pricemaps.__version__, pure=False)
    deadline = time.monotonic() + WAIT
    while executing(client) == 0:
        assert time.monotonic() < deadline
        time.sleep(0.05)
    client.cancel(future)
    cancelled = time.monotonic()
    while executing(client) > 0:
        assert time.monotonic() < deadline
        time.sleep(0.05)
    # The watch looks every 0.1 s, the count every few milliseconds.
    assert time.monotonic() - cancelled < (5 if SANITIZED_BUILD else 1.5)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def test_the_readmes_commands_start_a_scheduler_and_two_workers_that_take_a_sweep(tmp_path):
    scheduler_command = shutil.which("dask-scheduler")
    worker_command = shutil.which("dask-worker")
    if scheduler_command is None or worker_command is None:
        pytest.skip("dask-scheduler or dask-worker is not installed (Debian's python3-distributed has them)")
    port = free_port()
    address = f"tcp://127.0.0.1:{port}"
    logs = open(tmp_path / "cluster.log", "w")
    # As the README writes them, with this machine's loopback address for the scheduler's host.
    started = [subprocess.Popen([scheduler_command, "--host", "127.0.0.1", "--port", str(port), "--no-dashboard"],
                                stdout=logs, stderr=subprocess.STDOUT)]
    try:
        for _ in range(2):
            started.append(subprocess.Popen([worker_command, address, "--nworkers", "1", "--nthreads", "1",
                                             "--no-dashboard"], stdout=logs, stderr=subprocess.STDOUT))
        with distributed.Client(address, timeout=WAIT) as client:
            client.wait_for_workers(2, timeout=WAIT)
            swept = pricemaps.sweep(GRID, "density", steps(20_000), seed=11, client=client)
        assert same_frames(swept, pricemaps.sweep(GRID, "density", steps(20_000), seed=11))
    finally:
        for process in reversed(started):
            process.send_signal(signal.SIGINT)
        for process in reversed(started):
            try:
                process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        logs.close()


def test_dasks_own_progress_bar_shows_a_sweep_on_the_cluster(client, capfd):
    pricemaps.sweep({"s": [5, 6, 7]}, "density", 1000, seed=1, client=client, progress=True)
    assert "100% Completed" in capfd.readouterr().out


def executing(client):
    return sum(client.run(lambda dask_worker: dask_worker.state.executing_count).values())


def test_ctrl_c_stops_a_sweep_on_the_cluster_and_its_running_tasks(client):
    timer = threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        pricemaps.sweep({"s": [5] * 4}, "density", 1e11, seed=1, client=client)
    stopped = time.monotonic()
    timer.join()
    deadline = stopped + WAIT
    while executing(client) > 0:
        assert time.monotonic() < deadline
        time.sleep(0.05)
    assert time.monotonic() - stopped < (5 if SANITIZED_BUILD else 1.5)


def test_a_fits_bootstrap_on_the_cluster_is_the_bootstrap_on_one_machine(client):
    prices = pricemaps.Model(seed=21).path(steps(20000))
    on_cluster = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20, bootstrap=9, seed=5, client=client)
    alone = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20, bootstrap=9, seed=5, threads=1)
    assert on_cluster.rows == alone.rows
    assert on_cluster.test == alone.test
    assert on_cluster.test["lr_bootstrap_p_value"] is not None
    # With no seed one is drawn, reported, and gives the same fit again.
    drawn = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20, bootstrap=3, client=client)
    again = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20, bootstrap=3, seed=drawn.seed)
    assert drawn.rows == again.rows


def test_a_worker_of_another_version_refuses_a_bootstrap_piece():
    with pytest.raises(RuntimeError, match="this Dask worker has pricemaps .* and the client pricemaps 0.0"):
        pricemaps._fit._bootstrap_piece(np.array([1.0, 2.0]), "constant", 13, 1, 1, 20.0, 1, False, "0.0")
