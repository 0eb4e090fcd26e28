#!/usr/bin/env python3
"""A sweep over 30 parameter sets with the pricemaps module, in one thread and then in a pool of
threads: the time of each, and whether the two give the same figures.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_sweep.py [--workers N] [--steps N]
"""

import argparse
import concurrent.futures
import itertools
import os
import time

import pricemaps

SIGMAS = [0.5, 0.75, 1.0, 1.5, 2.0]
BANDS = [(1, 0.3), (5, 0.1), (13, 0.04), (20, 0.03), (35, 0.02), (50, 0.015)]


def parameter_sets():
    return [{"sigma": sigma, "s": s, "c": c, "seed": 1} for sigma, (s, c) in itertools.product(SIGMAS, BANDS)]


def one_set(settings, steps):
    model = pricemaps.Model(**settings)
    fit = model.fit(steps)
    check = model.check()
    return fit["total_variation"], check["relaxationTime"], model.path(steps)[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--workers", type=int, default=os.cpu_count())
    parser.add_argument("--steps", type=int, default=2_000_000)
    args = parser.parse_args()
    sets = parameter_sets()

    start = time.perf_counter()
    alone = [one_set(s, args.steps) for s in sets]
    one_thread = time.perf_counter() - start

    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        pooled = list(pool.map(lambda s: one_set(s, args.steps), sets))
    threads = time.perf_counter() - start

    print(f"{len(sets)} parameter sets, {args.steps} steps each: one thread {one_thread:.2f} s, "
          f"{args.workers} threads {threads:.2f} s, ratio {one_thread / threads:.2f}, "
          f"same figures: {alone == pooled}")


if __name__ == "__main__":
    main()
