"""Many runs at once: one run of the model for each set of settings of a grid, on every core of this
machine or on the workers of a Dask cluster, each with its own random stream."""

import concurrent.futures
import itertools
import math
import numbers
import os
import sys
import threading
import time

from . import _pricemaps

# The Model methods a sweep may name as its run; any callable taking a Model is taken too.
RUN_METHODS = ("density", "path", "fit", "check", "mixing", "passage", "hitting", "nstep")

# The attribute of the result that names the sweep's seed.
SEED_ATTRIBUTE = "seed"


def _settings_rows(grid):
    """The grid as a list of dicts of settings: a dict of lists (their product, the first name
    varying slowest), a list of dicts, or a pandas DataFrame (one row a set)."""
    if hasattr(grid, "to_dict") and hasattr(grid, "columns"):
        # A missing cell (NaN, None) leaves that setting at its start value, as a row of a list of
        # dicts without it does.
        rows = [{name: value for name, value in row.items() if not _missing(value)}
                for row in grid.to_dict(orient="records")]
    elif isinstance(grid, dict):
        names = list(grid)
        values = []
        for name in names:
            value = grid[name]
            # A single number or text is a list of one value.
            if isinstance(value, (str, bytes, numbers.Number)) or not hasattr(value, "__iter__"):
                value = [value]
            values.append(list(value))
        rows = [dict(zip(names, combination)) for combination in itertools.product(*values)] if names else []
    elif isinstance(grid, (list, tuple)):
        rows = list(grid)
        for index, row in enumerate(rows):
            if not isinstance(row, dict):
                raise TypeError(f"sweep: grid row {index} is a {type(row).__name__}, not a dict of settings")
    else:
        raise TypeError("sweep: the grid must be a dict of lists, a list of dicts or a pandas DataFrame, "
                        f"not a {type(grid).__name__}")
    if not rows:
        raise ValueError("sweep: the grid holds no set of settings")
    return [dict(row) for row in rows]


def _missing(value):
    return value is None or (isinstance(value, float) and math.isnan(value))


def _plain(value):
    """A NumPy scalar as the Python number it holds (so that settings print and pickle plainly)."""
    return value.item() if hasattr(value, "item") and getattr(value, "ndim", None) == 0 else value


def _checked_rows(rows):
    """The rows with plain values, each refused by the rule it breaks before any task starts."""
    checked = []
    for index, row in enumerate(rows):
        row = {str(name): _plain(value) for name, value in row.items()}
        if "seed" in row:
            raise ValueError(f"sweep: grid row {index} sets seed: the sweep seeds each task's model "
                             "itself (give the sweep's seed= instead)")
        try:
            _pricemaps._check_settings(**row)
        except (ValueError, TypeError) as refused:
            raise ValueError(f"sweep: grid row {index} ({_row_text(row)}): {refused}") from None
        checked.append(row)
    return checked


def _row_text(row):
    return ", ".join(f"{name}={value!r}" for name, value in row.items())


def _call_of(run, args, kwargs):
    """The function that runs one task on its model."""
    if isinstance(run, str):
        if run not in RUN_METHODS:
            raise ValueError(f"sweep: unknown run {run!r}: give one of {', '.join(RUN_METHODS)} or a callable "
                             "taking a Model")
        return _MethodCall(run, args, kwargs)
    if not callable(run):
        raise TypeError(f"sweep: run must be a Model method's name or a callable taking a Model, not "
                        f"{type(run).__name__}")
    return _FunctionCall(run, args, kwargs)


class _MethodCall:
    def __init__(self, name, args, kwargs):
        self.name, self.args, self.kwargs = name, args, kwargs

    def __call__(self, model):
        return getattr(model, self.name)(*self.args, **self.kwargs)

    @property
    def column(self):
        return self.name


class _FunctionCall:
    def __init__(self, function, args, kwargs):
        self.function, self.args, self.kwargs = function, args, kwargs

    def __call__(self, model):
        return self.function(model, *self.args, **self.kwargs)

    column = "result"


def _task_model(settings, seed, task):
    """The model of one task: its settings, and the random stream of its place in the sweep."""
    return _pricemaps.Model(**settings, seed=_pricemaps.stream_seed(seed, task=task))


def _run_task(call, settings, seed, task, token):
    """Runs one task under the sweep's cancellation token; returns ("ok", result), ("error",
    exception), or ("cancelled", None) when the token stopped it (whoever cancelled it has stopped
    waiting for its result; on a Dask worker a KeyboardInterrupt would end the worker)."""
    try:
        return "ok", token.run(lambda: call(_task_model(settings, seed, task)))
    except KeyboardInterrupt:
        if token.cancelled:
            return "cancelled", None
        raise
    except Exception as error:  # noqa: BLE001 - a failing task is reported in its row
        return "error", error


def _error_text(error):
    return f"{type(error).__name__}: {error}"


class _Progress:
    """A text line on standard error: how many tasks of the sweep are done."""

    def __init__(self, total, shown):
        self.total, self.shown, self.done, self.last = total, shown, 0, 0.0

    def step(self):
        self.done += 1
        now = time.monotonic()
        if self.shown and (now - self.last > 0.1 or self.done == self.total):
            self.last = now
            sys.stderr.write(f"\rsweep: {self.done}/{self.total} tasks done")
            sys.stderr.flush()

    def close(self):
        if self.shown and self.done:
            sys.stderr.write("\r\x1b[K" if sys.stderr.isatty() else "\n")
            sys.stderr.flush()


def _cores():
    """The cores this process may run on."""
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)


def _run_on_threads(call, rows, seed, errors, progress, threads):
    token = _pricemaps._Cancellation()
    outcomes = [None] * len(rows)
    workers = min(len(rows), threads)
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers, thread_name_prefix="pricemaps-sweep")
    try:
        pending = {pool.submit(_run_task, call, row, seed, task, token): task for task, row in enumerate(rows)}
        while pending:
            # A short wait, so that the main thread gets to a Ctrl+C at once.
            done, _ = concurrent.futures.wait(pending, timeout=0.1, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                task = pending.pop(future)
                outcomes[task] = future.result()
                progress.step()
                if errors == "raise" and outcomes[task][0] == "error":
                    _raise_task_error(outcomes[task][1], task, rows[task])
    except BaseException:
        # Ctrl+C, or a task's error raised: the tasks still running stop at their next look at the
        # token, the others never start.
        token.cancel()
        raise
    finally:
        pool.shutdown(wait=True, cancel_futures=True)
        progress.close()
    return outcomes


def _raise_task_error(error, task, row):
    if hasattr(error, "add_note"):
        error.add_note(f"in sweep row {task} ({_row_text(row)})")
    raise error


def _dask_task(call, settings, seed, task, client_version):
    """One task on a Dask worker: refused at once when the worker's pricemaps is not the client's;
    a cancel of the task from the client stops its long calls."""
    if _pricemaps.__version__ != client_version:
        raise RuntimeError(f"this Dask worker has pricemaps {_pricemaps.__version__} and the client pricemaps "
                           f"{client_version}: install the same version on the client and every worker")
    token = _pricemaps._Cancellation()
    key = _DASK_WATCH.start(token)
    try:
        return _run_task(call, settings, seed, task, token)
    finally:
        _DASK_WATCH.stop(key)


class _DaskCancelWatch:
    """On a Dask worker: one thread that cancels the token of each sweep task running here when
    the task is no longer wanted (the client cancelled it, or went away)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.running = {}  # task key -> (worker, token)
        self.thread = None

    def start(self, token):
        try:
            import distributed
            worker = distributed.get_worker()
            key = worker.get_current_task()
        except Exception:  # noqa: BLE001 - not inside a Dask worker's task: nothing to watch
            return None
        with self.lock:
            self.running[key] = (worker, token)
            if self.thread is None:
                self.thread = threading.Thread(target=self._watch, daemon=True, name="pricemaps-dask-cancel")
                self.thread.start()
        return key

    def stop(self, key):
        if key is not None:
            with self.lock:
                self.running.pop(key, None)

    def _watch(self):
        while True:
            time.sleep(0.1)
            with self.lock:
                running = list(self.running.items())
            for key, (worker, token) in running:
                tasks = getattr(getattr(worker, "state", None), "tasks", None)
                if tasks is None:
                    continue
                task = tasks.get(key)
                if task is None or task.state in ("cancelled", "released", "forgotten"):
                    token.cancel()


_DASK_WATCH = _DaskCancelWatch()


def _run_on_dask(client, call, rows, seed, errors, progress):
    # The run (maybe a closure, pickled by value) is sent to the workers once, not with every task.
    shared_call = client.scatter(call, broadcast=True, hash=False)
    futures = client.map(_dask_task, [shared_call] * len(rows), rows, [seed] * len(rows), range(len(rows)),
                         [_pricemaps.__version__] * len(rows), pure=False)
    try:
        if progress.shown:
            import distributed
            distributed.progress(futures)
        outcomes = []
        for task, future in enumerate(futures):
            outcome = future.result()
            if errors == "raise" and outcome[0] == "error":
                _raise_task_error(outcome[1], task, rows[task])
            outcomes.append(outcome)
        return outcomes
    except BaseException:
        client.cancel(futures)
        raise


def _result_columns(value, column):
    """A task's result as columns: a dict spread over its keys, anything else in one column."""
    if isinstance(value, dict):
        return {str(key): item for key, item in value.items()}
    return {column: value}


def sweep(grid, run, *args, seed=None, client=None, errors="row", progress=None, threads=None, **kwargs):
    """sweep(grid, run, *args, seed=None, client=None, errors="row", progress=None, threads=None, **kwargs) -> DataFrame

    Runs run once for each set of settings of grid, each on a model of its own, and returns a
    pandas DataFrame of one row a set.

    grid: a dict of lists (every combination, the first name varying slowest), a list of dicts, or
    a pandas DataFrame, of Model settings (mu, sigma, KK, s, c, d, alpha, ...); a single value
    stands for a list of one, and a missing cell of a DataFrame (NaN) leaves its setting alone.
    run: the name of a Model method ("density", "path", "fit", "check", "mixing", "passage",
    "hitting", "nstep"), called as model.run(*args, **kwargs), or any callable called as
    run(model, *args, **kwargs).
    seed: the sweep's seed S. Row k runs on Model(**settings, seed=stream_seed(S, task=k)): its own
    random stream, the same on one thread, many threads or a cluster. None draws S from the
    system's entropy. S is in the result's attrs["seed"] either way.
    client: a dask.distributed Client: the tasks run on its workers (each on one thread). None:
    they run on every core of this machine, in threads of this process.
    errors: "row" keeps going when a task fails and writes "ExceptionType: message" into its row's
    error column (None in the rows that succeeded); "raise" stops the sweep at the first failure
    and raises it, with the row named in its notes.
    progress: a progress line on standard error (Dask's own progress bar with a client); None
    shows it when standard error is a terminal.
    threads: without a client, how many tasks run at once, each on a thread of its own; None: one
    for each core this process may use. The results do not depend on it.

    A set of settings that Model(**settings) would refuse (an unknown name, a value that breaks a
    rule) and a grid column named seed are refused with ValueError naming the row, before any task
    starts. Ctrl+C stops the sweep: the running tasks stop at once, and KeyboardInterrupt is raised.

    The result has the settings' columns, then the result's: a dict spread over its keys, anything
    else (an array, a number) in one column named after the method ("result" for a callable), then
    the error column.
    """
    import pandas

    if errors not in ("row", "raise"):
        kind = ValueError if isinstance(errors, str) else TypeError
        raise kind(f"errors={errors!r}: errors must be 'row' or 'raise'")
    call = _call_of(run, args, kwargs)
    rows = _checked_rows(_settings_rows(grid))
    if seed is None:
        seed = _pricemaps._entropy_seed()
    elif isinstance(seed, bool) or not isinstance(seed, numbers.Integral):
        raise TypeError(f"seed={seed!r}: seed must be a whole number from 0 to 2**64 - 1 or None")
    elif not 0 <= seed < 2**64:
        raise ValueError(f"seed={seed!r}: seed must be a whole number from 0 to 2**64 - 1 or None")
    seed = int(seed)
    shown = sys.stderr.isatty() if progress is None else bool(progress)
    tracker = _Progress(len(rows), shown)
    if threads is None:
        threads = _cores()
    elif isinstance(threads, bool) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads={threads!r}: threads must be a whole number from 1 up or None")
    elif threads < 1:
        raise ValueError(f"threads={threads!r}: threads must be a whole number from 1 up or None")
    if client is None:
        outcomes = _run_on_threads(call, rows, seed, errors, tracker, int(threads))
    else:
        outcomes = _run_on_dask(client, call, rows, seed, errors, tracker)

    records = []
    for row, (status, value) in zip(rows, outcomes):
        record = dict(row)
        if status == "ok":
            record.update(_result_columns(value, call.column))
            record["error"] = None
        else:
            record["error"] = _error_text(value)
        records.append(record)
    setting_columns = list(dict.fromkeys(itertools.chain.from_iterable(rows)))
    result_columns = [name for name in dict.fromkeys(itertools.chain.from_iterable(records))
                      if name not in setting_columns and name != "error"]
    columns = setting_columns + result_columns + ["error"]
    frame = pandas.DataFrame.from_records(records, columns=columns)
    frame.attrs[SEED_ATTRIBUTE] = seed
    return frame
