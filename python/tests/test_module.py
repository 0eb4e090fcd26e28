"""The module as a Python user meets it: its version, its help, its stubs, and no Qt."""

import ast
import inspect
import pathlib
import pydoc
import subprocess
import sys

import pricemaps
from conftest import run_batch

PACKAGE = pathlib.Path(pricemaps.__file__).parent


def public_names(owner):
    return {name for name in dir(owner) if not name.startswith("_")}


def test_the_version_is_the_batch_tools():
    assert run_batch("--version").out == f"pricemaps-batch {pricemaps.__version__}\n"


def test_every_class_method_property_and_function_has_a_docstring():
    assert pricemaps.__doc__ and "random dynamical system" in pricemaps.__doc__
    documented = [pricemaps.Model] + [getattr(pricemaps.Model, name) for name in public_names(pricemaps.Model)]
    documented += [getattr(pricemaps, name) for name in public_names(pricemaps) if callable(getattr(pricemaps, name))
                   and not inspect.isclass(getattr(pricemaps, name))]
    for item in documented:
        doc = inspect.getdoc(item)
        assert doc and len(doc) > 30, item
    text = pydoc.render_doc(pricemaps.Model, renderer=pydoc.plaintext)
    assert "pricemaps.Model" in text or "class Model" in text
    for name in ["path(", "density(", "check(", "save(", "load(", "maps("]:
        assert name in text, name


def test_the_stubs_name_every_public_member_and_are_marked_typed():
    assert (PACKAGE / "py.typed").is_file()
    stubs = ast.parse((PACKAGE / "__init__.pyi").read_text())
    module_names = set()
    model_members = set()
    for node in stubs.body:
        if isinstance(node, ast.ClassDef) and node.name == "Model":
            model_members = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
            module_names.add(node.name)
        elif isinstance(node, ast.FunctionDef):
            module_names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            module_names.add(node.target.id)
    assert public_names(pricemaps.Model) == model_members - {"__init__"}
    assert set(pricemaps.__all__) == module_names
    assert set(pricemaps.__all__) == {name for name in public_names(pricemaps)
                                      if not inspect.ismodule(getattr(pricemaps, name))} | {"__version__"}


def test_importing_the_module_loads_no_qt():
    probe = "import pricemaps; print(open('/proc/self/maps').read())"
    maps = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True, check=True).stdout
    assert "_pricemaps" in maps
    assert "libQt6" not in maps


def test_the_example_of_the_module_help_runs():
    import doctest
    failures, tried = doctest.testmod(pricemaps, raise_on_error=False)
    assert tried >= 3 and failures == 0


def test_each_method_help_starts_with_its_call():
    for name in public_names(pricemaps.Model) - {"target", "chain", "up_chain", "down_chain", "split", "settings"}:
        assert inspect.getdoc(getattr(pricemaps.Model, name)).startswith(name + "("), name
    for name in ["estimate", "calibrate"]:
        assert inspect.getdoc(getattr(pricemaps, name)).startswith(name + "("), name
