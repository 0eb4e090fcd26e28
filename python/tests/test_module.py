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


# A parameter as (name, kind, default) in the stubs and at run time; EMPTY when it has no default,
# GIVEN when the stubs give one without saying which ("= ...").
EMPTY = inspect.Parameter.empty
GIVEN = object()


def stub_parameters(function):
    args = function.args
    def default(node):
        if isinstance(node, ast.Constant) and node.value is Ellipsis:
            return GIVEN
        return ast.literal_eval(node)
    positional = [(a, inspect.Parameter.POSITIONAL_ONLY) for a in args.posonlyargs]
    positional += [(a, inspect.Parameter.POSITIONAL_OR_KEYWORD) for a in args.args]
    defaults = [EMPTY] * (len(positional) - len(args.defaults)) + [default(d) for d in args.defaults]
    parameters = [(a.arg, kind, d) for (a, kind), d in zip(positional, defaults)]
    if args.vararg:
        parameters.append((args.vararg.arg, inspect.Parameter.VAR_POSITIONAL, EMPTY))
    parameters += [(a.arg, inspect.Parameter.KEYWORD_ONLY, EMPTY if d is None else default(d))
                   for a, d in zip(args.kwonlyargs, args.kw_defaults)]
    if args.kwarg:
        parameters.append((args.kwarg.arg, inspect.Parameter.VAR_KEYWORD, EMPTY))
    return parameters


def runtime_parameters(item):
    return [(p.name, p.kind, p.default) for p in inspect.signature(item).parameters.values()]


def agrees(stubbed, actual):
    """True when every parameter of the stubs is the module's, in its order, with its kind and
    default (a stub's "= ..." only says that there is one)."""
    actual_by_name = {name: (kind, default) for name, kind, default in actual}
    order = [name for name, _, _ in actual]
    names = [name for name, _, _ in stubbed]
    if any(name not in actual_by_name for name in names) or names != sorted(names, key=order.index):
        return False
    for name, kind, default in stubbed:
        actual_kind, actual_default = actual_by_name[name]
        if kind != actual_kind:
            return False
        if default is GIVEN:
            if actual_default is EMPTY:
                return False
        elif default is not EMPTY and (actual_default is EMPTY or
                                       type(default) is not type(actual_default) or default != actual_default):
            return False
    return True


def decorators(function):
    return {d.id if isinstance(d, ast.Name) else getattr(d, "attr", None) for d in function.decorator_list}


def check_calls(body, owner, where):
    """Each call the stubs declare in `body` has the signature of the module's `owner.name`: names,
    order, kinds and defaults; an overloaded call's overloads together name every parameter."""
    overloads = {}
    for node in body:
        if not isinstance(node, ast.FunctionDef):
            continue
        if node.name == "figure" and not hasattr(pricemaps, "Figure"):
            continue  # a module built without the plots has no figures
        item = inspect.getattr_static(owner, node.name)
        if "property" in decorators(node):
            assert isinstance(item, property), f"{where}{node.name} is no property"
            continue
        item = getattr(owner, node.name)
        stubbed = stub_parameters(node)
        actual = runtime_parameters(item)
        if "overload" in decorators(node):
            overloads.setdefault(node.name, (actual, []))[1].append(stubbed)
            assert agrees(stubbed, actual), f"{where}{node.name}: {stubbed} against {actual}"
        else:
            assert [p[0] for p in stubbed] == [p[0] for p in actual] and agrees(stubbed, actual), \
                f"{where}{node.name}: the stubs say {stubbed}, the module {actual}"
    for name, (actual, variants) in overloads.items():
        covered = {parameter[0] for variant in variants for parameter in variant}
        assert covered == {parameter[0] for parameter in actual}, f"{where}{name}"


def test_every_call_of_the_stubs_has_the_modules_signature():
    stubs = ast.parse((PACKAGE / "__init__.pyi").read_text())
    check_calls(stubs.body, pricemaps, "pricemaps.")
    for node in stubs.body:
        if isinstance(node, ast.ClassDef) and hasattr(pricemaps, node.name):
            check_calls(node.body, getattr(pricemaps, node.name), f"pricemaps.{node.name}.")
    # A class is called as its __init__ without self.
    init = next(n for n in stubs.body if isinstance(n, ast.ClassDef) and n.name == "Model").body
    init = next(n for n in init if isinstance(n, ast.FunctionDef) and n.name == "__init__")
    assert stub_parameters(init)[1:] == runtime_parameters(pricemaps.Model)


def test_the_stub_check_refuses_what_differs():
    # The comparison itself, on calls that differ from a module's in one way each.
    def check(stub):
        check_calls(ast.parse(stub).body, pricemaps, "pricemaps.")
    check("def stream_seed(seed, task=0, replicate=0, chain=0): ...")
    for wrong in ["def stream_seed(seed, task=0, replicate=0): ...",
                  "def stream_seed(seed, task=0, chain=0, replicate=0): ...",
                  "def stream_seed(seed, task=1, replicate=0, chain=0): ...",
                  "def stream_seed(seed, task=0.0, replicate=0, chain=0): ...",
                  "def stream_seed(seed, *, task=0, replicate=0, chain=0): ...",
                  "def estimate(prices, kk=20.0): ..."]:
        try:
            check(wrong)
        except AssertionError:
            continue
        raise AssertionError(f"not refused: {wrong}")


def test_every_compiled_call_has_a_signature_that_help_shows():
    calls = [getattr(pricemaps, name) for name in pricemaps.__all__
             if callable(getattr(pricemaps, name)) and not inspect.isclass(getattr(pricemaps, name))]
    classes = [getattr(pricemaps, name) for name in pricemaps.__all__ if inspect.isclass(getattr(pricemaps, name))]
    for cls in classes:
        calls += [member for name, member in vars(cls).items()
                  if (not name.startswith("_") or name == "__init__") and callable(member)]
    for call in calls:
        inspect.signature(call)  # raises ValueError for a call without one
    assert str(inspect.signature(pricemaps.Model)) == "(**settings)"
    assert str(inspect.signature(pricemaps.Model.load)) == "(path, **settings)"
    assert str(inspect.signature(pricemaps.Model().mixing)).startswith("(eps=0.25, initial=None, from_all=False")
    text = pydoc.render_doc(pricemaps.Model, renderer=pydoc.plaintext)
    assert "Model(**settings)" in text
    assert "density(self, n, initial=None, chains=1, threads=None" in text
    assert "passage(self, price, *, region='cell'" in text
    assert "path(self, n, initial=None" in pydoc.render_doc(pricemaps.Model.path, renderer=pydoc.plaintext)
    # The docstring keeps its own words after the signature.
    assert pricemaps.Model.density.__doc__.startswith("density(n, initial=None")
    assert pricemaps.Model.__doc__.startswith("A built model")
