"""What the module's tests share: the batch tool of the same build, run on the same model."""

import os
import subprocess

import numpy as np
import pytest


# A module built with AddressSanitizer runs the model's steps many times slower: the cases that
# take millions of steps then take a tenth of them, enough still for what they check.
SANITIZED_BUILD = os.environ.get("PRICEMAPS_SANITIZED_BUILD") == "1"


def steps(n):
    """n steps, or a tenth of them in the sanitizer build."""
    return int(n) // 10 if SANITIZED_BUILD else int(n)


# How soon a long call must end after Ctrl+C: a quarter of a second, or a whole one in the sanitizer
# build, where the steps between two looks at the signal and the allocator run many times slower.
# Either is far below the minutes the calls would run uninterrupted.
STOP_WITHIN = 1.0 if SANITIZED_BUILD else 0.25


def batch_executable():
    return os.environ.get("PRICEMAPS_BATCH_EXE", "pricemaps-batch")


class BatchResult:
    def __init__(self, status, out, err):
        self.status = status
        self.out = out
        self.err = err

    @property
    def message(self):
        """The tool's message without its program name prefix and without its hint line."""
        first = self.err.splitlines()[0]
        prefix = "pricemaps-batch: "
        assert first.startswith(prefix), self.err
        return first[len(prefix):]

    def rows(self, header=True):
        """The CSV lines as lists of fields, the header line left out."""
        lines = self.out.splitlines()
        if header:
            lines = lines[1:]
        return [line.split(",") for line in lines]

    def matrix(self, header=True):
        """The numbers of the CSV as a float64 array (each text read back to its exact double)."""
        return np.array([[float(field) for field in row] for row in self.rows(header)], dtype=np.float64)


def batch_environment():
    """This process's environment without the sanitizer runtime preloaded for the module: the batch
    tool of a sanitizer build brings its own (clang's is linked into it, and refuses a second)."""
    environment = dict(os.environ)
    environment.pop("LD_PRELOAD", None)
    return environment


def run_batch(*args, check=True):
    done = subprocess.run([batch_executable(), *args], capture_output=True, text=True, timeout=300,
                          env=batch_environment())
    if check:
        assert done.returncode == 0, done.stderr
    return BatchResult(done.returncode, done.stdout, done.stderr)


def set_options(settings):
    """The batch tool's options for the keyword settings of a Model, in their order."""
    options = []
    for name, value in settings.items():
        if name == "seed":
            options += ["--seed", str(value)]
        else:
            options += ["--set", f"{name}={value}"]
    return options


def same_bits(a, b):
    """True when two float64 arrays hold the same numbers to the last bit (and the same shape)."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    return a.shape == b.shape and a.tobytes() == b.tobytes()


@pytest.fixture
def batch():
    return run_batch
