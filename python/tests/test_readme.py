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
    example, sweep = python_blocks()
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
