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


def stub_parameters(function):
    """The parameters of a stub's def as (name, kind, default) with the default's value."""
    arguments = function.args
    positional = arguments.posonlyargs + arguments.args
    defaults = [None] * (len(positional) - len(arguments.defaults)) + list(arguments.defaults)
    kind = inspect.Parameter.POSITIONAL_OR_KEYWORD
    parameters = [(a.arg, kind, inspect.Parameter.empty if d is None else ast.literal_eval(d))
                  for a, d in zip(positional, defaults)]
    if arguments.vararg:
        parameters.append((arguments.vararg.arg, inspect.Parameter.VAR_POSITIONAL, inspect.Parameter.empty))
    for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults):
        parameters.append((a.arg, inspect.Parameter.KEYWORD_ONLY,
                           inspect.Parameter.empty if d is None else ast.literal_eval(d)))
    if arguments.kwarg:
        parameters.append((arguments.kwarg.arg, inspect.Parameter.VAR_KEYWORD, inspect.Parameter.empty))
    return parameters


def signature_parameters(function):
    return [(p.name, p.kind, p.default) for p in inspect.signature(function).parameters.values()]


def decorated(node, name):
    return any(isinstance(d, ast.Name) and d.id == name for d in node.decorator_list)


def test_every_function_has_the_signature_of_its_stub():
    # Every function and method with a signature has the stub's. (A text signature takes
    # defaults of plain values only: a method whose default is a tuple shows its call in its
    # docstring alone.)
    stubs = ast.parse((PACKAGE / "__init__.pyi").read_text())
    checked = 0
    for node in stubs.body:
        if isinstance(node, ast.FunctionDef) and not decorated(node, "overload"):
            assert signature_parameters(getattr(pricemaps, node.name)) == stub_parameters(node), node.name
            checked += 1
        elif isinstance(node, ast.ClassDef):
            owner = getattr(pricemaps, node.name)
            for item in node.body:
                if not isinstance(item, ast.FunctionDef) or decorated(item, "property") or decorated(item, "overload"):
                    continue
                function = owner if item.name == "__init__" else getattr(owner, item.name)
                expected = stub_parameters(item)
                if item.name == "__init__":
                    expected = expected[1:]  # the class's signature leaves self out
                try:
                    found = signature_parameters(function)
                except ValueError:
                    continue
                assert found == expected, f"{node.name}.{item.name}"
                checked += 1
    assert checked > 10  # the stubs were read
    # help() shows the call with its keyword names.
    assert "path(self, n, initial=None, *, as_frame=False)" in pydoc.render_doc(pricemaps.Model.path, renderer=pydoc.plaintext)
