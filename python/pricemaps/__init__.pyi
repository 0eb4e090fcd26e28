# Type stubs of the pricemaps module, for editors and type checkers.
import os
from typing import Any, Callable, Literal, overload

import numpy as np
import numpy.typing as npt

__version__: str
NN: int

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]
_Setting = float | int | str

class Model:
    """A built model: the target law, the n-band chain, its up/down split and the maps."""

    def __init__(self, **settings: _Setting) -> None: ...
    @staticmethod
    def load(path: _Path, **settings: _Setting) -> Model: ...
    @property
    def target(self) -> npt.NDArray[np.float64]: ...
    @property
    def chain(self) -> npt.NDArray[np.float64]: ...
    @property
    def up_chain(self) -> npt.NDArray[np.float64]: ...
    @property
    def down_chain(self) -> npt.NDArray[np.float64]: ...
    @property
    def split(self) -> np.recarray[Any, np.dtype[np.void]]: ...
    @property
    def settings(self) -> dict[str, Any]: ...
    def maps(self, points: npt.ArrayLike) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]: ...
    def path(self, n: int | float, initial: float | None = None) -> npt.NDArray[np.float64]: ...
    def density(self, n: int | float, initial: float | None = None, chains: int = 1, threads: int | None = None) -> npt.NDArray[np.int64]: ...
    def fit(self, n: int | float, initial: float | None = None, chains: int = 1, threads: int | None = None) -> dict[str, float]: ...
    def check(self) -> dict[str, float]: ...
    def save(self, path: _Path, steps: int | float = 10000, initial: float | None = None) -> None: ...
    def reseed(self, seed: int) -> None: ...
    def passage(self, price: float, *, region: Literal["cell", "below", "above"] = "cell") -> npt.NDArray[np.float64]: ...
    def hitting(self, low: float, high: float) -> npt.NDArray[np.float64]: ...
    def nstep(self, n: int | float, initial: float | None = None) -> npt.NDArray[np.float64]: ...
    def mixing(self, eps: float = 0.25, initial: float | None = None, from_all: bool = False) -> dict[str, Any]: ...
    def figure(
        self,
        kind: str,
        n: int | float | None = None,
        *,
        initial: float | None = None,
        size: tuple[int, int] | None = None,
        dpi: float | None = None,
        min_x: float | None = None,
        max_x: float | None = None,
        maps: str | None = None,
        coefficients: str | None = None,
        chains: int | None = None,
        threads: int | None = None,
        axes: bool = False,
        title: str | None = None,
        theme: str | None = None,
        x: str | None = None,
        font_size: float | None = None,
        line_width: float | None = None,
    ) -> Figure: ...

class Figure:
    """A figure of a model, drawn by Model.figure: the drawing of pricemaps-batch plot."""

    @property
    def kind(self) -> str: ...
    @property
    def size(self) -> tuple[int, int]: ...
    def save(self, path: _Path) -> None: ...
    def to_bytes(self, format: str = "png") -> bytes: ...
    def _repr_png_(self) -> bytes: ...
    def _repr_svg_(self) -> str: ...

# prices: any 1-D array-like of finite numbers (a NumPy array, a list, a pandas Series).
def estimate(prices: npt.ArrayLike, KK: float | str = 20.0) -> dict[str, Any]: ...
@overload
def calibrate(prices: npt.ArrayLike, dynamics: Literal[False] = False) -> dict[str, Any]: ...
@overload
def calibrate(
    prices: npt.ArrayLike,
    dynamics: Literal[True],
    *,
    shape: Literal["constant", "free"] = "constant",
    s: int | Literal["auto"] = "auto",
    bootstrap: int = 0,
    KK: float | str | None = None,
    seed: int | None = None,
    threads: int | None = None,
) -> Fit: ...
def likelihood(prices: npt.ArrayLike, model: Model) -> dict[str, Any]: ...

class Fit:
    model: Model
    settings: dict[str, Any]
    rows: list[tuple[str, Any, float | None, float | None, float | None]]
    log_likelihood: float
    test: dict[str, Any]
    notes: list[str]
    seed: int
    @property
    def table(self) -> Any: ...
def sweep(
    grid: dict[str, Any] | list[dict[str, Any]] | Any,
    run: str | Callable[..., Any],
    *args: Any,
    seed: int | None = None,
    client: Any = None,
    errors: Literal["row", "raise"] = "row",
    progress: bool | None = None,
    threads: int | None = None,
    **kwargs: Any,
) -> Any: ...
def stream_seed(seed: int, task: int = 0, replicate: int = 0, chain: int = 0) -> int: ...
