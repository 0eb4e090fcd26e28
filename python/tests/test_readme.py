"""The README's Python examples run as they stand and print what their comments say."""

import contextlib
import io
import pathlib
import re

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def python_blocks():
    """The indented code blocks of the README's Python section that import pricemaps."""
    text = README.read_text()
    section = text[text.index("## Python: the `pricemaps` module"):]
    section = section[:section.index("\n## ", 1)]
    blocks = re.findall(r"((?:\n    [^\n]*|\n)+)", section)
    return ["\n".join(line[4:] for line in block.strip("\n").split("\n")) for block in blocks
            if re.search(r"^    import .*pricemaps", block, re.M)]


def test_the_examples_print_what_their_comments_say():
    example, sweep = python_blocks()[:2]
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        exec(compile(example, "README example", "exec"), {})
    residual, rise, passage = (float(line) for line in printed.getvalue().split())
    assert residual < 1e-15
    assert "0.52:" in example and round(rise, 2) == 0.52
    assert "243 steps" in example and int(passage) == 243
    assert "17.185" in example

    names = {}
    exec(compile(sweep.replace("ThreadPoolExecutor()", "ThreadPoolExecutor(3)"), "README sweep", "exec"), names)
    assert [row[:2] for row in names["rows"]] == [(sigma, s) for sigma in (0.5, 1, 2) for s in (1, 13, 50)]


def test_the_sweep_examples_run_as_they_stand():
    import pytest
    pytest.importorskip("pandas", reason="pandas is not installed: sweeps return DataFrames")
    swept, on_local_cluster = python_blocks()[2:4]
    printed = io.StringIO()
    names = {}
    with contextlib.redirect_stdout(printed):
        exec(compile(swept, "README sweep", "exec"), names)
    table = names["table"]
    assert len(table) == 9 and table.error.isna().all()
    assert printed.getvalue().split("\n")[-2] == "1"
    assert "# 1: the seed" in swept

    pytest.importorskip("distributed", reason="dask.distributed is not importable")
    # Two workers and short runs in place of twelve and 10^7 steps: the recipe, not its size.
    small = on_local_cluster.replace("n_workers=12", "n_workers=2").replace("10**7", "1000")
    assert small != on_local_cluster
    names = {"__name__": "__main__"}
    exec(compile(small, "README LocalCluster", "exec"), names)
    import pricemaps
    alone = pricemaps.sweep({"s": [5, 13, 20], "c": [0.01, 0.02]}, "density", 1000, seed=1)
    assert all((a == b).all() for a, b in zip(names["table"].density, alone.density))
