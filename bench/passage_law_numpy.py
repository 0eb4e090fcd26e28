#!/usr/bin/env python3
"""The law of the first passage over 10^4 steps, by pricemaps-batch passage PRICE --law 10000 (the
whole process: start, model build, the law and its 10^4 table rows) and by the Python module's
Model.first_passage, against the same law computed in NumPy: 10^4 products of the taboo vector with
the model's chain (the target's column cut out), each followed by the product with the column into
the target. Both sides compute the same numbers; the NumPy side does no table and no compensated sum.
The least wall time of the repetitions counts, in one run.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/passage_law_numpy.py \\
        --batch build/release/pricemaps-batch [--steps 10000] [--repeat 7]
"""

import argparse
import os
import subprocess
import time

# One vector-matrix product of 200 x 200 gains nothing from BLAS threads, which on a loaded machine
# only add their waits (a run with them took 648 ms where one thread took 37 ms).
for _variable in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_variable, "1")

import numpy as np  # noqa: E402 (after the thread settings, which NumPy reads when it loads)

import pricemaps  # noqa: E402

PRICE = 15.0     # cell 151, from the default start KK/2 (cell 101)
INITIAL = 10.0


def least(run, repeat):
    best = float("inf")
    result = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = run()
        best = min(best, time.perf_counter() - start)
    return best, result


def numpy_law(P, start, target, steps):
    Q = P.copy()
    into = Q[:, target].copy()
    Q[:, target] = 0
    into[target] = 0
    Q[target, :] = 0
    v = np.zeros(P.shape[0])
    v[start] = 1.0
    law = np.empty(steps)
    for n in range(steps):
        law[n] = v @ into
        v = v @ Q
    return law


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--batch", default="pricemaps-batch")
    parser.add_argument("--steps", type=int, default=10000)
    parser.add_argument("--repeat", type=int, default=7)
    args = parser.parse_args()

    model = pricemaps.Model()
    P = np.array(model.chain)
    start = int((INITIAL + 0.0001) / model.settings["KK"] * 200)
    target = int(PRICE * 200 / model.settings["KK"])

    def batch():
        return subprocess.run([args.batch, "--initial", str(INITIAL), "passage", str(PRICE), "--law", str(args.steps)],
                              capture_output=True, check=True).stdout

    batch_time, table = least(batch, args.repeat)
    module_time, law = least(lambda: model.first_passage(PRICE, args.steps, initial=INITIAL), args.repeat)
    numpy_time, reference = least(lambda: numpy_law(P, start, target, args.steps), args.repeat)
    rows = np.array([[float(f) for f in line.split(b",")] for line in table.splitlines()[1:]])
    print(f"{args.steps} steps of the passage law from cell {start + 1} into cell {target + 1}:")
    print(f"  pricemaps-batch passage --law (process, table):  {batch_time * 1e3:8.2f} ms")
    print(f"  Model.first_passage:                           {module_time * 1e3:8.2f} ms")
    print(f"  NumPy, {args.steps} vector-matrix products:       {numpy_time * 1e3:8.2f} ms")
    print(f"  ratio batch / NumPy {batch_time / numpy_time:.2f}x, module / NumPy {module_time / numpy_time:.2f}x "
          f"(goal: at most 1x)")
    print(f"  largest difference of the laws: batch {np.abs(rows[:, 1] - reference).max():.1e}, "
          f"module {np.abs(law - reference).max():.1e}")


if __name__ == "__main__":
    main()
