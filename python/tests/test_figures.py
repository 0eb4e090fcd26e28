"""Model.figure against pricemaps-batch plot: the same file for the same options, model and seed;
the options refused with the Python names of the arguments; and no display needed."""

import os
import subprocess
import sys

import pytest

import pricemaps
from conftest import run_batch, same_bits, set_options, steps

# Each case: the settings, the figure() call's arguments and options, and the plot command's
# options (--initial is the tool's own, and goes before the command).
CASES = [
    ({"seed": 3}, ("target",), {}, []),
    ({"s": 5, "seed": 3}, ("maps",), {"min_x": 0.25, "max_x": 0.75, "maps": "up", "axes": True},
     ["--min-x", "0.25", "--max-x", "0.75", "--maps", "up", "--axes"]),
    ({"seed": 11}, ("path", 3000), {"initial": 4.5, "size": (300, 180)}, ["--initial", "4.5", "--size", "300x180"]),
    ({"s": 20, "c": 0.02, "seed": 12345678901234567890}, ("density", steps(200000)),
     {"axes": True, "title": "Visits"}, ["--axes", "--title", "Visits"]),
    ({"seed": 5}, ("density", steps(100000)), {"chains": 4, "threads": 2}, ["--chains", "4", "--threads", "2"]),
    ({"alpha": 0.35}, ("upprob",), {"axes": True}, ["--axes"]),
    ({"s": 7}, ("coefficients",), {"coefficients": "d"}, ["--coefficients", "d"]),
    ({"seed": 4}, ("density", steps(50000)),
     {"axes": True, "theme": "paper", "size": (900, 600), "dpi": 150, "x": "cell", "font_size": 8, "line_width": 1.5},
     ["--axes", "--theme", "paper", "--size", "6x4in", "--dpi", "150", "--x", "cell", "--font-size", "8",
      "--line-width", "1.5"]),
    ({}, ("target",), {"axes": True, "theme": "paper"}, ["--axes", "--theme", "paper"]),
    ({}, ("upprob",), {"dpi": 300}, ["--dpi", "300"]),
]


def batch_file(folder, settings, args, options, extension):
    """The file pricemaps-batch plot writes, named after the kind as to_bytes names its file."""
    folder.mkdir(exist_ok=True)
    target = folder / f"{args[0]}.{extension}"
    run_batch(*set_options(settings), "plot", *[str(word) for word in args], str(target), *options)
    return target.read_bytes()


@pytest.mark.parametrize("settings, args, options, words", CASES,
                         ids=[f"{case[1][0]}-{k}" for k, case in enumerate(CASES)])
def test_a_figure_is_the_batch_tools_file_byte_for_byte(settings, args, options, words, tmp_path):
    figure = pricemaps.Model(**settings).figure(*args, **options)
    png = figure.to_bytes("png")
    assert png.startswith(b"\x89PNG")
    assert png == batch_file(tmp_path / "batch", settings, args, words, "png")
    assert figure._repr_png_() == png
    figure.save(tmp_path / "saved.PNG")
    assert (tmp_path / "saved.PNG").read_bytes() == png
    assert figure.kind == args[0]
    if "size" in options:
        assert figure.size == options["size"]


def test_the_svg_is_the_batch_tools_and_jupyter_gets_it_as_text(tmp_path):
    settings = {"s": 4, "seed": 8}
    figure = pricemaps.Model(**settings).figure("density", 5000, axes=True)
    svg = figure._repr_svg_()
    assert isinstance(svg, str) and "<svg" in svg and "<title>density</title>" in svg
    assert svg.encode("utf-8") == batch_file(tmp_path, settings, ("density", 5000), ["--axes"], "svg")
    assert figure.to_bytes(".SVG") == svg.encode("utf-8")
    assert figure.to_bytes("pdf").startswith(b"%PDF")


def test_a_figure_moves_the_random_sequence_on_as_the_run_it_draws():
    drawn = pricemaps.Model(seed=17)
    run = pricemaps.Model(seed=17)
    target = drawn.target.copy()
    drawn.figure("path", 2500, initial=3)
    run.path(2500, initial=3)
    assert same_bits(drawn.path(50), run.path(50))
    drawn.figure("density", 4000)
    run.density(4000)
    assert same_bits(drawn.path(50), run.path(50))
    # The figures that draw no steps take nothing from it, and the tables stay as built.
    drawn.figure("maps", min_x=0.1, max_x=0.2)
    drawn.figure("upprob")
    assert same_bits(drawn.path(50), run.path(50))
    assert same_bits(drawn.target, target)


@pytest.mark.parametrize("args, options, error, words", [
    (("scatter",), {}, ValueError, "unknown kind 'scatter' (one of target, maps, path, density, upprob, coefficients, jumps)"),
    ((3,), {}, TypeError, "kind must be a str, not int"),
    (("path",), {}, ValueError, "figure('path') needs n"),
    (("target", 10), {}, ValueError, "figure('target') takes neither n nor initial"),
    (("path", -1), {}, ValueError, "n=-1: the number of steps must be"),
    (("path", "10"), {}, TypeError, "n='10': the number of steps must be"),
    (("path", 10), {"initial": 25}, ValueError, "initial=25: the price must lie from 0 to KK (20)"),
    (("target",), {"min_x": 0.1}, ValueError, "min_x, max_x and maps belong to the maps figure"),
    (("maps",), {"min_x": 0.6, "max_x": 0.4}, ValueError, "min_x must be below max_x"),
    (("maps",), {"max_x": 1.5}, ValueError, "max_x=1.5:"),
    (("maps",), {"maps": "left"}, ValueError, "maps='left': one of both, up, down"),
    (("density", 10), {"coefficients": "c"}, ValueError, "coefficients belongs to the coefficients figure"),
    (("coefficients",), {"coefficients": "e"}, ValueError, "coefficients='e': one of c, d"),
    (("target",), {"chains": 2}, ValueError, "chains and threads belong to the density figure"),
    (("density", 10), {"chains": 0}, ValueError, "chains=0: the number of chains must be"),
    (("target",), {"title": "T"}, ValueError, "title belongs to a figure with axes=True"),
    (("target",), {"size": (0, 10)}, ValueError, "each a whole number from 1 to 8000, not 0"),
    (("target",), {"size": (10, 8001)}, ValueError, "not 8001"),
    (("target",), {"size": (10.5, 10)}, ValueError, "not 10.5"),
    (("target",), {"size": "300x200"}, ValueError, "size must be (width, height) in pixels"),
    (("target",), {"theme": "paper"}, ValueError, "theme, x, font_size and line_width belong to a figure with axes=True"),
    (("target",), {"axes": True, "theme": "dark"}, ValueError, "theme='dark': one of window, paper"),
    (("target",), {"axes": True, "x": "time"}, ValueError, "x='time': one of price, cell"),
    (("target",), {"axes": True, "font_size": 0}, ValueError, "font_size=0: a number of points above 0, up to 200"),
    (("target",), {"axes": True, "line_width": 51}, ValueError, "line_width=51: a number of points above 0, up to 50"),
    (("target",), {"dpi": 9.5}, ValueError, "dpi=9.5: the resolution must be a number of dots per inch from 10 to 2400"),
])
def test_options_are_refused_with_the_names_of_the_arguments(args, options, error, words):
    with pytest.raises(error) as raised:
        pricemaps.Model().figure(*args, **options)
    assert words in str(raised.value)


def test_a_file_is_refused_by_its_extension_or_its_folder_and_a_format_by_name(tmp_path):
    figure = pricemaps.Model().figure("target")
    with pytest.raises(ValueError, match=r"save: Cannot write .*target\.jpg: the name must end in \.png, \.svg or \.pdf"):
        figure.save(tmp_path / "target.jpg")
    with pytest.raises(OSError, match="Cannot write"):
        figure.save(tmp_path / "no such folder" / "target.png")
    with pytest.raises(ValueError, match="to_bytes: format='gif': one of png, svg, pdf"):
        figure.to_bytes("gif")
    assert sorted(p.name for p in tmp_path.iterdir()) == []


def test_figures_are_drawn_with_no_display_whatever_the_platform_asked():
    # A platform that needs a display, and none: the module still draws on its offscreen one.
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["QT_QPA_PLATFORM"] = "xcb"
    script = "import pricemaps; print(len(pricemaps.Model(seed=1).figure('density', 1000).to_bytes('png')))"
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120,
                          env=environment)
    assert done.returncode == 0, done.stderr
    assert int(done.stdout) > 1000
    assert done.stderr == ""


def test_a_fits_figure_is_plot_jumps_of_its_model_and_series(tmp_path):
    prices = pricemaps.Model(seed=2).path(steps(40000))
    prices[100] = float("nan")
    fit = pricemaps.calibrate(prices, dynamics=True, s=13, KK=20, missing="drop")
    series = tmp_path / "series.csv"
    series.write_text("price\n" + "\n".join("" if p != p else repr(float(p)) for p in prices) + "\n")
    png = fit.figure(axes=True).to_bytes("png")
    expected = batch_file(tmp_path / "batch", fit.settings, ("jumps",), ["--series", str(series), "--skip-missing",
                                                                          "--axes"], "png")
    assert png == expected
    # The model's own figure of the same series, and a fit that travels keeps its series.
    assert fit.model.figure("jumps", series=prices, missing="drop", axes=True).to_bytes("png") == png
    import pickle
    assert pickle.loads(pickle.dumps(fit)).figure(axes=True).to_bytes("png") == png
    assert fit.model.figure("jumps").to_bytes("png") != fit.model.figure("jumps", series=prices, missing="drop").to_bytes("png")


def test_a_series_belongs_to_the_jumps_figure_and_its_missing_values_are_named():
    model = pricemaps.Model()
    with pytest.raises(ValueError, match="series and missing belong to the jumps figure"):
        model.figure("density", 10, series=[1.0, 2.0])
    with pytest.raises(ValueError, match="missing='keep': missing must be 'raise' or 'drop'"):
        model.figure("jumps", series=[1.0, 2.0], missing="keep")
    with pytest.raises(ValueError, match="index 1"):
        model.figure("jumps", series=[1.0, float("nan"), 2.0])


def test_a_chains_figure_is_the_jumps_figure_of_its_move_and_of_a_series_beside_it():
    model = pricemaps.Model(s=7, seed=3)
    chain = pricemaps.Chain(model.chain, model.settings["KK"])
    prices = model.path(steps(20000))
    # The model's chain as a Chain draws the model's own figure, its stationary law being the
    # target law to the last bits.
    assert chain.figure(axes=True).to_bytes("png") == model.figure("jumps", axes=True).to_bytes("png")
    beside = chain.figure(series=prices, theme="paper", axes=True, dpi=150)
    assert beside.to_bytes("png") == model.figure("jumps", series=prices, theme="paper", axes=True,
                                                  dpi=150).to_bytes("png")
    assert beside.kind == "jumps"
    with pytest.raises(ValueError, match="a chain draws the jumps figure only"):
        chain.figure("density")


def test_a_size_in_inches_is_plots_size_in_inches_at_any_resolution(tmp_path):
    model = pricemaps.Model(seed=4)
    for dpi, words in [(300, ["--size", "6x4in", "--dpi", "300"]), (None, ["--size", "6x4in"])]:
        options = {"axes": True, "theme": "paper", "inches": (6, 4)}
        if dpi is not None:
            options["dpi"] = dpi
        figure = model.figure("target", **options)
        assert figure.size == ((1800, 1200) if dpi else (576, 384))
        assert figure.to_bytes("png") == batch_file(tmp_path / str(dpi), {"seed": 4}, ("target",),
                                                    ["--axes", "--theme", "paper", *words], "png")
    with pytest.raises(ValueError, match="size and inches"):
        model.figure("target", size=(10, 10), inches=(1, 1))
    with pytest.raises(ValueError, match="inches must be"):
        model.figure("target", inches=(0, 4))
