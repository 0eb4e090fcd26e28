#!/usr/bin/env python3
"""The speed ratios of long work, each pair timed side by side in one run, least of --runs times:

  density 1e9 --chains 15 against density 1e9 (whole processes), and the 15 chains against the lean
  alias sampler's time for 1e9 steps on one core (from pricemaps_bench);
  plot path 1e7 against density 1e7 (whole processes);
  nstep 1e12 against NumPy's matrix_power on the same chain (in one Python process), on every core
  and on one thread;
  mixing and mixing --from all against NumPy doubling-then-bisection on the same chain.

    scripts/bench --benchmark_filter=LeanAlias   # builds build/bench first
    PYTHONPATH=build/bench/python /usr/bin/python3 bench/speed_ratios.py [--runs 3] [--build build/bench]

The figures and the machine go into BENCHMARKS.md.
"""

import argparse
import json
import os
import subprocess
import sys
import time

import numpy as np


def least(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def process(command):
    def run():
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return run


def lean_alias_ns_per_step(bench):
    """The lean alias sampler's least time a step at s = 13, on one core, from pricemaps_bench."""
    import tempfile
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, "--benchmark_filter=BM_LeanAliasSteps300000/s:13$", "--benchmark_repetitions=5",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        runs = json.load(open(out.name))["benchmarks"]
    iterations = [b for b in runs if b.get("run_type") == "iteration"]
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[iterations[0]["time_unit"]]
    return min(b["real_time"] for b in iterations) * unit / 300000 * 1e9


def numpy_mixing_time(P, pi, start_rows, eps):
    """Doubling until within eps, then bisection, over the powers of P: the steps after which
    the law from every row of start_rows lies within eps of pi in total variation."""
    def distance(M):
        return 0.5 * np.abs(M[start_rows] - pi).sum(axis=1).max()
    powers = [P]
    n = 1
    while distance(powers[-1]) > eps:
        if n >= 2 ** 40:
            return None
        powers.append(powers[-1] @ powers[-1])
        n *= 2
    if n == 1:
        return 1
    # Bisection between n/2 (too few) and n (enough), each law built from the stored powers.
    low, high = n // 2, n
    base = powers[-2]  # P^low throughout
    while high - low > 1:
        mid = (low + high) // 2
        M = base
        rest = mid - low
        bit = 0
        while rest:
            if rest & 1:
                M = M @ powers[bit]
            rest >>= 1
            bit += 1
        if distance(M) <= eps:
            high = mid
        else:
            low, base = mid, M
    return high


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default="build/bench")
    parser.add_argument("--only", nargs="+", choices=("density", "plot", "nstep", "mixing"),
                        default=("density", "plot", "nstep", "mixing"), help="the pairs to time (default: all)")
    args = parser.parse_args()
    batch = os.path.join(args.build, "pricemaps-batch")
    bench = os.path.join(args.build, "pricemaps_bench")
    rows = []

    if "density" in args.only:
        one = least(args.runs, process([batch, "--seed", "1", "density", "1e9"]))
        fifteen = least(args.runs, process([batch, "--seed", "1", "density", "1e9", "--chains", "15"]))
        rows.append(("density 1e9 / density 1e9 --chains 15", one, fifteen, one / fifteen, "at least 13x"))
        if os.path.exists(bench):
            # Nanoseconds a step times 1e9 steps is the same number in seconds.
            alias = lean_alias_ns_per_step(bench)
            rows.append(("15 chains / lean alias sampler of 1e9 steps on one core", fifteen, alias,
                         fifteen / alias, "at most 0.5x"))

    if "plot" in args.only:
        density = least(args.runs, process([batch, "--seed", "1", "density", "1e7"]))
        plot = least(args.runs, process([batch, "--seed", "1", "plot", "path", "1e7", "/tmp/speed_ratios_path.png"]))
        rows.append(("plot path 1e7 / density 1e7", plot, density, plot / density, "at most 1.3x"))

    import pricemaps
    m = pricemaps.Model()
    P = np.ascontiguousarray(m.chain)
    pi = np.asarray(m.target)
    start = 100  # the cell (0-based) of the default start KK/2
    if "nstep" in args.only:
        # NumPy's BLAS threads are set at its start: OPENBLAS_NUM_THREADS=1 in the environment
        # times it on one, to set beside nstep on one thread.
        blas = os.environ.get("OPENBLAS_NUM_THREADS", "every core")
        ours = least(args.runs, lambda: m.nstep(1e12))
        theirs = least(args.runs, lambda: np.linalg.matrix_power(P, 10 ** 12)[start])
        one = least(args.runs, lambda: m.nstep(1e12, threads=1))
        rows.append((f"nstep 1e12 / NumPy matrix_power, BLAS threads: {blas}", ours, theirs, ours / theirs,
                     "at most 1.2x"))
        rows.append((f"nstep 1e12 threads=1 / NumPy matrix_power, BLAS threads: {blas}", one, theirs, one / theirs,
                     "at most 1.2x on one BLAS thread"))
        rows.append(("nstep 1e12 threads=1 / nstep 1e12 on every core", one, ours, one / ours, ""))

    for eps, label in ((0.25, "mixing 0.25"), (1e-10, "mixing 1e-10")) if "mixing" in args.only else ():
        ours = least(args.runs, lambda: m.mixing(eps))
        theirs = least(args.runs, lambda: numpy_mixing_time(P, pi, [start], eps))
        rows.append((label + " / NumPy doubling and bisection", ours, theirs, ours / theirs, "at most 1.5x"))
        ours = least(args.runs, lambda: m.mixing(eps, from_all=True))
        theirs = least(args.runs, lambda: numpy_mixing_time(P, pi, list(range(200)), eps))
        rows.append((label + " --from all / NumPy", ours, theirs, ours / theirs, "at most 1.5x"))

    print("| ratio | numerator s | denominator s | ratio | goal |")
    print("|---|---:|---:|---:|---|")
    for name, a, b, r, goal in rows:
        print(f"| {name} | {a:.4g} | {b:.4g} | {r:.2f}x | {goal} |")


if __name__ == "__main__":
    sys.exit(main())
