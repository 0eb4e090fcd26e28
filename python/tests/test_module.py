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
    members = {}
    for node in stubs.body:
        if isinstance(node, ast.ClassDef):
            members[node.name] = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
            module_names.add(node.name)
        elif isinstance(node, ast.FunctionDef):
            module_names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            module_names.add(node.target.id)
    for name, stubbed in members.items():
        assert public_names(getattr(pricemaps, name)) == stubbed - {"__init__"} - {m for m in stubbed if m.startswith("_")}, name
    assert set(pricemaps.__all__) == module_names
    assert set(pricemaps.__all__) == {name for name in public_names(pricemaps)
                                      if not inspect.ismodule(getattr(pricemaps, name))} | {"__version__"}


def test_importing_the_module_starts_no_qt_platform_until_a_figure_is_drawn():
    # Qt's libraries come with the figures, but its platform (which a display would need) is
    # started by the first figure alone, and then the offscreen one.
    probe = ("import pricemaps; before = open('/proc/self/maps').read(); "
             "pricemaps.Model().figure('target'); after = open('/proc/self/maps').read(); "
             "print('plugins/platforms' in before, 'libqoffscreen' in after, 'libqxcb' in after)")
    loaded = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True, check=True).stdout
    assert loaded.split() == ["False", "True", "False"]


def test_the_example_of_the_module_help_runs():
    import doctest
    failures, tried = doctest.testmod(pricemaps, raise_on_error=False)
    assert tried >= 3 and failures == 0


def test_each_method_help_starts_with_its_call():
    for name in public_names(pricemaps.Model) - {"target", "chain", "up_chain", "down_chain", "split", "settings"}:
        assert inspect.getdoc(getattr(pricemaps.Model, name)).startswith(name + "("), name
    for name in ["estimate", "calibrate"]:
        assert inspect.getdoc(getattr(pricemaps, name)).startswith(name + "("), name
