"""Settings by the batch tool's names and rules, in the order given, refused with its words."""

import re

import numpy as np
import pytest

import pricemaps
from conftest import run_batch, same_bits

# Every refused --set of the batch tool's table of usage errors, as NAME=VALUE texts; several in a
# row are applied in their order. (Its case that sets s twice has no keyword form: a name is given
# once in a call. The order test below shows the same rule.)
REFUSED = [
    ["zeta=1"], ["=1"], ["c0=0.01"], ["d51=0.5"], ["Mu=2"],
    ["mu=abc"], ["mu="], ["sigma=nan"], ["KK=inf"], ["alpha=0.5abc"],
    ["s=13.5"], ["s=0"], ["s=51"],
    ["c=0.15"], ["s=11", "c=0.0909090909090909"], ["s=3", "c2=0.9199999999999999"],
    ["c=0"], ["c3=0.6"], ["c1=-0.01"], ["c50=-1e-9"],
    ["d=1"], ["d4=0"], ["alpha=0"], ["alpha=1"],
    ["KK=-1"], ["KK=1e-320", "sigma=1e308", "mu=0"],
    ["sigma=-1"], ["sigma=1e-5"], ["KK=1e301"], ["KK=0"],
    ["mu=1e-400"], ["c3=-2.5e-999"], ["KK=1e400"], ["sigma=0.00001e-320"],
    ["c1=-1e308", "c2=-1e308", "c3=0.9"],
    ["sigma=0"], ["mu=1000"],
]


def holds_as_float(text):
    """Whether a value text is a number that a Python float holds (not one that overflows or
    underflows on the way, which only the text form can show)."""
    try:
        value = float(text)
    except ValueError:
        return True  # no number at all: passed on as the text
    mantissa = text.lower().split("e")[0]
    return value not in (float("inf"), float("-inf")) and (value != 0 or not any(c in "123456789" for c in mantissa))


def as_keywords(texts, numbers):
    """The NAME=VALUE texts as keyword settings: the value texts as they stand, or as numbers."""
    settings = {}
    for text in texts:
        name, value = text.split("=", 1)
        if numbers:
            try:
                value = float(value)
            except ValueError:
                pass
        settings[name] = value
    return settings


def as_number_text(text):
    """The shortest text of the number a value text reads as (the text itself when it is none)."""
    try:
        return repr(float(text)).removesuffix(".0")
    except ValueError:
        return text


@pytest.mark.parametrize("texts", REFUSED, ids=lambda t: " ".join(t))
def test_every_setting_the_batch_tool_refuses_raises_its_message(texts):
    options = [word for text in texts for word in ("--set", text)]
    expected = run_batch(*options, "chain", check=False)
    assert expected.status == 2
    if "unknown name" in expected.message:
        # A keyword that names no setting is an unexpected keyword argument, as Python says it.
        name = texts[0].split("=", 1)[0]
        with pytest.raises(TypeError, match=rf"^unknown setting '{name}'"):
            pricemaps.Model(**as_keywords(texts, numbers=False))
        return
    # The batch tool's words, after the setting as a keyword names it rather than as --set does.
    with pytest.raises(ValueError) as raised:
        pricemaps.Model(**as_keywords(texts, numbers=False))
    assert str(raised.value) == expected.message.removeprefix("--set ")

    # As Python numbers: the same rule refuses them; the message names the number in its shortest
    # exact form, which is the text given wherever that is already shortest.
    if not all(holds_as_float(text.split("=", 1)[1]) for text in texts):
        return
    with pytest.raises(ValueError) as raised:
        pricemaps.Model(**as_keywords(texts, numbers=True))
    if all(as_number_text(text.split("=", 1)[1]) == text.split("=", 1)[1] for text in texts):
        assert str(raised.value) == expected.message.removeprefix("--set ")


@pytest.mark.parametrize("settings, message", [
    ({"sgima": 1}, "unknown setting 'sgima'; did you mean 'sigma'?"),
    ({"kk": 30}, "unknown setting 'kk'; did you mean 'KK'?"),
    ({"Alpha": 0.3}, "unknown setting 'Alpha'; did you mean 'alpha'?"),
    ({"seeds": 3}, "unknown setting 'seeds'; did you mean 'seed'?"),
    ({"zeta": 1}, "unknown setting 'zeta' (the settings are mu, sigma, KK, s, c, c1..c50, d, d1..d50, alpha and seed)"),
])
def test_an_unknown_setting_is_a_type_error_that_names_the_setting_meant(settings, message):
    with pytest.raises(TypeError) as raised:
        pricemaps.Model(**settings)
    assert str(raised.value) == message
    with pytest.raises(TypeError):
        pricemaps.Model.load("never-read.txt", **settings)


def test_settings_apply_in_the_order_given():
    # With s = 5 first, c9 lies beyond the band and is stored; before it, c9 joins the sum of s = 13.
    pricemaps.Model(s=5, c9=0.83)
    with pytest.raises(ValueError, match=r"^c9=0.83: c\(1\) \+ \.\.\. \+ c\(13\) would not stay below 1$"):
        pricemaps.Model(c9=0.83, s=5)
    model = pricemaps.Model(c=0.05, s=7)  # c for s = 13, then s = 7
    other = pricemaps.Model(s=7, c=0.05)
    assert model.settings["c"] == other.settings["c"] == [0.05] * 7
    assert same_bits(model.chain, other.chain)
    # alpha then a coefficient against the batch tool in the same order.
    settings = {"alpha": 0.4, "s": 20, "c": 0.03, "d7": 0.5}
    options = [w for name, value in settings.items() for w in ("--set", f"{name}={value}")]
    assert same_bits(pricemaps.Model(**settings).up_chain, run_batch(*options, "upchain").matrix(header=False))


def test_values_are_numbers_or_decimal_text():
    assert same_bits(pricemaps.Model(mu="2.5", s="9").chain, pricemaps.Model(mu=2.5, s=9).chain)
    assert pricemaps.Model(KK=40).settings["KK"] == 40.0
    # A value that is neither a number nor a str is of the wrong type; a number the rule refuses is
    # a ValueError. Both give the rule's words.
    for value in [None, [1], True]:
        with pytest.raises(TypeError, match="^" + re.escape(f"mu={value}: '{value}' is not a finite decimal number") + "$"):
            pricemaps.Model(mu=value)
    with pytest.raises(ValueError, match="^mu=inf: 'inf' is not a finite decimal number$"):
        pricemaps.Model(mu=float("inf"))
    with pytest.raises(ValueError, match=r"^mu=1000+: '1000+' overflows"):
        pricemaps.Model(mu=10**400)


@pytest.mark.parametrize("seed, kind, text", [
    (-1, ValueError, "-1"), (2**64, ValueError, "18446744073709551616"), (np.int8(-3), ValueError, "-3"),
    (1.5, TypeError, "1.5"), ("7", TypeError, "'7'"), (True, TypeError, "True"),
])
def test_a_seed_is_a_whole_number_of_64_bits(seed, kind, text):
    message = f"seed={text}: the seed must be a whole number from 0 to 18446744073709551615"
    with pytest.raises(kind) as raised:
        pricemaps.Model(seed=seed)
    assert str(raised.value) == message
    with pytest.raises(kind) as raised:
        pricemaps.Model().reseed(seed)
    assert str(raised.value) == message
    assert same_bits(pricemaps.Model(seed=np.uint64(2**64 - 1)).path(5),
                     run_batch("--seed", str(2**64 - 1), "path", "5").matrix()[:, 1])
