"""How a Model shows itself in a notebook: its settings and the check's verdict as a small table."""

import html


def _number(value):
    """A number as Python writes it shortest (0.04, 2.3, 1e-12), a whole float without its .0."""
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return str(int(value))
    return repr(value)


def _coefficients(values):
    """c(1..s) or d(1..s): one value when all are equal, else the list."""
    if values and all(value == values[0] for value in values):
        return f"{_number(values[0])} (each of {len(values)})"
    return ", ".join(_number(value) for value in values)


def model_html(self):
    """Model._repr_html_: mu, sigma, KK, s, c, d, alpha and whether every figure of check lies
    within its tolerance, naming those that do not."""
    settings = self.settings
    rows = [(name, _number(settings[name])) for name in ("mu", "sigma", "KK", "s")]
    rows += [("c", _coefficients(settings["c"])), ("d", _coefficients(settings["d"])),
             ("alpha", _number(settings["alpha"]))]
    verdict = self._check_verdict()
    failed = [(name, value, rule, bound) for name, value, passes, rule, bound in verdict if not passes]
    if failed:
        named = "; ".join(f"{name} = {_number(value)}" + ("" if rule == "finite" else f" ({rule} {_number(bound)})")
                          for name, value, rule, bound in failed)
        check = f"fails: {named}"
    else:
        check = f"passes: all {len(verdict)} figures within their tolerances"
    relaxation = dict((name, value) for name, value, *_ in verdict).get("relaxationTime")
    if relaxation is not None:
        rows.append(("relaxation time", f"{relaxation:.4g} steps"))
    rows.append(("check", check))
    body = "".join(f"<tr><th style=\"text-align:left\">{html.escape(name)}</th>"
                   f"<td style=\"text-align:left\">{html.escape(value)}</td></tr>" for name, value in rows)
    return f"<table><caption>pricemaps.Model</caption>{body}</table>"
