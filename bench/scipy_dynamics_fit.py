#!/usr/bin/env python3
"""The constant-shape dynamics fit of 10^6 prices at s = 13, by pricemaps and by SciPy's minimize
on a NumPy likelihood of the same chain, timed in one run.

The NumPy side builds the model's chain from mu, sigma, c and d as the model does (the target law
of 200 cells from 20 density values each, then the n-band matrix row by row: c's share of the free
mass unless the down entry would not fit, then d's share of the target row's free mass), sums
n(k, j) ln P(k, j) over the counted transitions, and lets scipy.optimize.minimize (Nelder-Mead) search
the same box-free parametrisation (mu, ln sigma, logit of s c, logit of d) from the same start as
pricemaps (the lognormal calibration, c from the series' jumps, d = 0.5) and from five starts
scattered about it, as pricemaps searches; it is timed from that one start too. pricemaps fits on
one core (one s runs on the calling thread), its standard errors and profiles included.

    PYTHONPATH=build/release/python python3 bench/scipy_dynamics_fit.py [--prices N]
"""

import argparse
import math
import time

import numpy as np
import scipy.optimize

import pricemaps

NN = 200
PI_FIELD = 3.141592654  # the model's own value of pi


def target_law(mu, sigma, KK):
    step = KK / 200
    a = step * np.arange(NN)[:, None]
    w = step / 20
    x = a + w * (np.arange(20)[None, :] + 0.5)
    g = np.log(x) - mu
    density = np.exp(-(g * g) / (sigma * sigma * 2)) / (x * sigma * math.sqrt(PI_FIELD * 2))
    prob = density.sum(axis=1)
    prob /= prob.sum()
    return np.maximum(prob, 1e-300)


def chain(mu, sigma, KK, s, c, d):
    pi = target_law(mu, sigma, KK)
    P = np.zeros((NN, NN))
    for k in range(NN - 1):
        A = P[k, :k].sum()
        for i in range(1, min(s, NN - 1 - k) + 1):
            B = P[k + i, :k].sum()
            q = pi[k + i] / pi[k]
            t = c * (1 - A)
            P[k, k + i] = t if t / q < 1 - B else d * q * (1 - B)
        P[k, k] = max(0.0, (1 - A) - P[k, k + 1:].sum())
        for i in range(1, min(s, NN - 1 - k) + 1):
            P[k + i, k] = P[k, k + i] / (pi[k + i] / pi[k])
    P[NN - 1, NN - 1] = 1 - P[NN - 1, :NN - 1].sum()
    return P


def simulate(P, transitions, rng):
    cumulative = np.cumsum(P, axis=1)
    cells = np.empty(transitions + 1, dtype=np.int64)
    cells[0] = 100
    draws = rng.random(transitions)
    k = 100
    for t in range(transitions):
        k = min(int(np.searchsorted(cumulative[k], draws[t], side="right")), NN - 1)
        cells[t + 1] = k
    return cells


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--prices", type=int, default=1_000_000)
    args = parser.parse_args()

    KK = 20.0
    truth = chain(2.3, 1.0, KK, 13, 0.04, 0.91)
    cells = simulate(truth, args.prices - 1, np.random.default_rng(1))
    prices = (cells + 0.5) * (KK / 200)

    # pricemaps: the whole fit, from the prices, on the range the series was drawn on (a calibrated
    # range beyond it leaves a band of cells the series never enters, and the law runs to a bound).
    started = time.perf_counter()
    fit = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20)
    ours = time.perf_counter() - started
    KK = fit.model.settings["KK"]

    # The NumPy likelihood on the cells of the same KK, from the same start.
    fitted_cells = np.minimum((prices * 200 / KK).astype(np.int64), NN - 1)
    counts = np.zeros((NN, NN))
    np.add.at(counts, (fitted_cells[:-1], fitted_cells[1:]), 1)
    used = counts > 0
    s = 13

    def log_likelihood(mu, sigma, c, d):
        P = chain(mu, sigma, KK, s, c, d)
        with np.errstate(divide="ignore"):
            return float((counts[used] * np.log(P[used])).sum())

    def negative(x):
        mu, sigma = x[0], math.exp(x[1])
        c = 1 / (1 + math.exp(-x[2])) / s
        d = 1 / (1 + math.exp(-x[3]))
        value = log_likelihood(mu, sigma, c, d)
        return -value if math.isfinite(value) else 1e300

    logs = np.log(prices)
    mu0, sigma0 = logs.mean(), logs.std()
    jumps = fitted_cells[1:] - fitted_cells[:-1]
    up = np.array([(jumps == i).mean() for i in range(1, s + 1)])
    c0 = max(up.mean() / max(0.05, 1 - (jumps < 0).mean()), 1e-4 / s)
    x0 = np.array([mu0, math.log(sigma0), math.log(c0 * s / (1 - c0 * s)), 0.0])
    # As pricemaps searches: from the first start and five scattered about it, the best kept.
    rng = np.random.default_rng(0x5EED)
    starts = [x0] + [x0 + np.array([sigma0 * (rng.random() - 0.5), rng.random() - 0.5,
                                    2 * (rng.random() - 0.5), 3 * (rng.random() - 0.5)]) for _ in range(5)]
    options = {"xatol": 1e-9, "fatol": 1e-7, "maxiter": 4000, "maxfev": 4000}
    started = time.perf_counter()
    result = scipy.optimize.minimize(negative, x0, method="Nelder-Mead", options=options)
    theirs = time.perf_counter() - started
    started = time.perf_counter()
    results = [scipy.optimize.minimize(negative, x, method="Nelder-Mead", options=options) for x in starts]
    theirs_all = time.perf_counter() - started
    best = min(results, key=lambda r: r.fun)
    evaluations = sum(r.nfev for r in results)

    same_point = log_likelihood(fit.model.settings["mu"], fit.model.settings["sigma"],
                                fit.model.settings["c"][0], fit.model.settings["d"][0])
    print(f"prices: {args.prices}, KK = {KK}")
    print(f"pricemaps.calibrate(dynamics=True, s=13, KK=20): {ours:.3f} s, log-likelihood {fit.log_likelihood:.6f}"
          f" (NumPy's sum at that point: {same_point:.6f})")
    print(f"scipy.optimize.minimize (Nelder-Mead, one start, {result.nfev} evaluations): {theirs:.3f} s,"
          f" log-likelihood {-result.fun:.6f}")
    print(f"scipy.optimize.minimize (Nelder-Mead, the same 6 starts, {evaluations} evaluations): {theirs_all:.3f} s,"
          f" log-likelihood {-best.fun:.6f}")
    print(f"one NumPy evaluation: {1000 * theirs_all / evaluations:.2f} ms")
    print(f"pricemaps is {theirs_all / ours:.1f}x faster than the same search by SciPy,"
          f" {theirs / ours:.1f}x than SciPy's single start (goal: at least 20x)")

if __name__ == "__main__":
    main()
