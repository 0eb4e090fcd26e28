"""The example notebook (docs/example.ipynb) runs headless from its first cell to its last within its
time budget, every cell without an error, and shows what a notebook user is promised: a Model as an
HTML table and a figure as a PNG."""

import base64
import json
import pathlib
import sys
import time

import nbclient
import nbformat

from conftest import SANITIZED_BUILD

NOTEBOOK = pathlib.Path(__file__).resolve().parents[2] / "docs" / "example.ipynb"

# The whole run, kernel start included, takes about 3 s on the normal build: the budget leaves room
# for a loaded machine, and the sanitizer build runs the model's steps many times slower.
BUDGET_SECONDS = 600 if SANITIZED_BUILD else 60


def kernel_of_this_python(folder):
    """A kernel spec that runs this very interpreter (the one the module was built for), whatever
    python3 is first on the PATH."""
    spec = folder / "kernels" / "pricemaps-tests"
    spec.mkdir(parents=True)
    (spec / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "pricemaps tests", "language": "python"}))
    return "pricemaps-tests"


def test_the_example_notebook_runs_within_its_budget_and_shows_a_model_and_a_figure(tmp_path, monkeypatch):
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path))
    # Only its logging, which it writes when the debugger meets frozen modules.
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    # The notebook's own files (a figure saved, say) go into the test's folder.
    monkeypatch.chdir(tmp_path)
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    assert all(not cell.get("outputs") for cell in notebook.cells if cell.cell_type == "code"), \
        "the notebook is kept without outputs"
    client = nbclient.NotebookClient(notebook, timeout=BUDGET_SECONDS, kernel_name=kernel_of_this_python(tmp_path),
                                     resources={"metadata": {"path": str(tmp_path)}})
    started = time.monotonic()
    client.execute()  # raises CellExecutionError, naming the cell, on any cell's error
    elapsed = time.monotonic() - started
    assert elapsed < BUDGET_SECONDS, elapsed

    outputs = [(cell.source, output) for cell in notebook.cells if cell.cell_type == "code" for output in cell.outputs]
    assert not [output for _, output in outputs if output.output_type == "error"]
    shown = {source.splitlines()[-1]: output.get("data", {}) for source, output in outputs
             if output.output_type == "execute_result"}
    model = shown["truth"]
    assert model["text/html"].startswith("<table><caption>pricemaps.Model</caption>")
    assert ">passes: all " in model["text/html"]
    density = next(data for line, data in shown.items() if line.startswith('model.figure("density"'))
    assert base64.b64decode(density["image/png"]).startswith(b"\x89PNG\r\n\x1a\n")
    assert "<svg" in density["image/svg+xml"]
