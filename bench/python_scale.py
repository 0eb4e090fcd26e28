#!/usr/bin/env python3
"""Many runs at once, in one run of this script:

1. a sweep of 48 density runs of 10^7 steps on 1 thread, on 12 threads, and on a LocalCluster of
   12 worker processes of one thread each (the same rows on all three, value for value);
2. Dask's cost per task: a sweep of trivial tasks on a LocalCluster of one worker process of one
   thread, against the same sweep on one thread of this process;
3. density(3e7) beside a busy Python thread against alone, on the main thread and on another.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_scale.py [--workers 12] [--steps 1e7]
"""

import argparse
import threading
import time

import numpy as np

import pricemaps


def timed(function):
    start = time.perf_counter()
    result = function()
    return time.perf_counter() - start, result


def same_rows(a, b):
    return all(np.array_equal(x, y) for x, y in zip(a.density, b.density)) and len(a) == len(b)


def sweep_speed(workers, steps):
    import distributed

    grid = {"s": [5, 13, 20, 35], "c": [0.005, 0.01, 0.02], "sigma": [0.8, 1.0, 1.2, 1.5]}
    one, alone = timed(lambda: pricemaps.sweep(grid, "density", steps, seed=1, threads=1))
    many, threaded = timed(lambda: pricemaps.sweep(grid, "density", steps, seed=1, threads=workers))
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=50) as cluster, \
            distributed.Client(cluster) as client:
        client.wait_for_workers(workers)
        pricemaps.sweep({"s": [5] * workers}, "density", 1000, seed=1, client=client)  # workers warm
        cluster_time, on_cluster = timed(lambda: pricemaps.sweep(grid, "density", steps, seed=1, client=client))
    print(f"sweep of {len(alone)} density runs of {steps:.0e} steps:")
    print(f"  1 thread       {one:7.2f} s")
    print(f"  {workers} threads     {many:7.2f} s   {one / many:5.2f}x")
    print(f"  {workers} processes   {cluster_time:7.2f} s   {one / cluster_time:5.2f}x (LocalCluster)")
    print(f"  same rows on all three: {same_rows(alone, threaded) and same_rows(alone, on_cluster)}")


def nothing(model):
    return None


def dask_cost(tasks):
    import distributed

    grid = {"s": [5] * tasks}
    local, _ = timed(lambda: pricemaps.sweep(grid, nothing, seed=1, threads=1))
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True, dashboard_address=None,
                                  silence_logs=50) as cluster, distributed.Client(cluster) as client:
        pricemaps.sweep({"s": [5] * 10}, nothing, seed=1, client=client)
        on_dask, _ = timed(lambda: pricemaps.sweep(grid, nothing, seed=1, client=client))
    print(f"Dask's cost per task ({tasks} tasks that build a model and return): "
          f"{(on_dask - local) / tasks * 1e3:.2f} ms "
          f"({on_dask / tasks * 1e3:.2f} ms a task on one worker process, {local / tasks * 1e3:.2f} ms on one thread)")


def beside_busy_thread(steps):
    model = pricemaps.Model(seed=1)
    model.density(1e6)
    alone = min(timed(lambda: model.density(steps))[0] for _ in range(3))
    stop = threading.Event()

    def busy():
        count = 0
        while not stop.is_set():
            count += 1

    spinner = threading.Thread(target=busy)
    spinner.start()
    on_main = min(timed(lambda: model.density(steps))[0] for _ in range(3))
    result = {}
    other = threading.Thread(target=lambda: result.update(t=min(timed(lambda: model.density(steps))[0]
                                                                  for _ in range(3))))
    other.start()
    other.join()
    stop.set()
    spinner.join()
    print(f"density({steps:.0e}) alone {alone:.3f} s; beside a busy Python thread: on the main thread "
          f"{on_main:.3f} s ({on_main / alone:.3f}x), on another thread {result['t']:.3f} s "
          f"({result['t'] / alone:.3f}x)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--workers", type=int, default=12)
    parser.add_argument("--steps", type=float, default=1e7)
    parser.add_argument("--tasks", type=int, default=500)
    args = parser.parse_args()
    sweep_speed(args.workers, int(args.steps))
    dask_cost(args.tasks)
    beside_busy_thread(3e7)


if __name__ == "__main__":
    main()
