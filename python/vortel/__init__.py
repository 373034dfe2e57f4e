"""The Cartesian paired test of bootstrap results, with the numbers, report and CSV tables of
the VORTEL desktop program."""

from __future__ import annotations

import dataclasses
import math
import os
from dataclasses import dataclass
from typing import Any, Mapping

import numpy as np

from . import _core

__all__ = [
    "cartesian_test",
    "CartesianResult",
    "TreatmentRow",
    "PairRow",
    "sort_count",
    "SortCountResult",
    "FROM_TABLE",
]


@dataclass(frozen=True)
class TreatmentRow:
    """A treatment in report order: the treatments CSV table's row."""

    treatment: str
    original: float
    bootstrap_mean: float
    variance: float
    SE: float
    n: int
    B: int
    letters: str


@dataclass(frozen=True)
class PairRow:
    """A pair in report order, taken as treatment_a minus treatment_b: the pairs CSV table's
    row (its column P_at_most_0.05 is the field P_at_most_0_05)."""

    parameter: str
    treatment_a: str
    treatment_b: str
    B_a: int
    B_b: int
    C: float
    mean_difference: float
    variance: float
    SE: float
    t_lower: float
    t_upper: float
    percentile_lower: float
    percentile_upper: float
    insignificant: int
    significant: int
    P: float
    t_significant: bool
    percentile_significant: bool
    P_at_most_0_05: bool
    P_below_sidak: bool
    sidak_alpha: float


def _field(header: str) -> str:
    return header.replace(".", "_")


def _rows(kind, columns: Mapping[str, list]) -> list:
    names = list(columns)
    count = len(columns[names[0]]) if names else 0
    out = []
    for k in range(count):
        values = {_field(h): columns[h][k] for h in names}
        # Counts the core holds as reals, since they pass 2^31.
        for name in ("insignificant", "significant"):
            if name in values:
                values[name] = int(values[name])
        out.append(kind(**values))
    return out


class CartesianResult:
    """What a test found: .treatments and .pairs (lists of rows in report order), .F, .df
    (between, within), .sidak, .letters (name -> letters), .parameter."""

    def __init__(self, found: dict):
        self.parameter: str = found["parameter"]
        self.treatments: list[TreatmentRow] = _rows(TreatmentRow, found["treatments"])
        self.pairs: list[PairRow] = _rows(PairRow, found["pairs"])
        self.F: float = found["F"]
        self.df: tuple[float, float] = tuple(found["df"])
        self.sidak: float = found["sidak"]
        # The core's own result, from which the report is written: no input value is kept.
        self._finished = found["finished"]

    @property
    def letters(self) -> dict[str, str]:
        return {t.treatment: t.letters for t in self.treatments}

    def to_pandas(self):
        """(treatments, pairs) as pandas DataFrames, under the CSV tables' column names."""
        import pandas as pd

        def frame(kind, rows):
            columns = [f.name for f in dataclasses.fields(kind)]
            df = pd.DataFrame([dataclasses.astuple(r) for r in rows], columns=columns)
            return df.rename(columns={"P_at_most_0_05": "P_at_most_0.05"})

        return frame(TreatmentRow, self.treatments), frame(PairRow, self.pairs)

    def write_report(self, folder, code: str | None = None, csv: bool = False) -> list[str]:
        """Writes the report (and with csv=True its two CSV tables) into folder, with the
        desktop program's bytes and names; returns the paths, report first. They are written
        from this result, without running the test again: the report's times are those of the
        test (SOURCE_DATE_EPOCH, set while cartesian_test ran, fixes them)."""
        folder = os.fspath(folder)
        if self._finished is None:
            raise ValueError(
                "this result was unpickled and no longer holds what its report needs; "
                "run cartesian_test again to write it"
            )
        if not os.path.isdir(folder):
            raise ValueError(f'there is no folder "{folder}"')
        return _core.write_report(self._finished, os.path.abspath(folder), code, csv)

    def __getstate__(self) -> dict:
        # The numbers pickle; the core's part, which writes the report, stays in this process.
        return {**self.__dict__, "_finished": None}

    def __repr__(self) -> str:
        lines = [
            f"Cartesian paired test of {self.parameter}: {len(self.treatments)} treatments, "
            f"{len(self.pairs)} pairs",
            f"F = {self.F:.6g} on {self.df[0]:g} and {self.df[1]:g} degrees of freedom; "
            f"Sidak level {self.sidak:.6g}",
        ]
        width = max(len(t.treatment) for t in self.treatments)
        for t in self.treatments:
            lines.append(
                f"  {t.treatment:<{width}}  mean {t.bootstrap_mean:<12.6g} SE {t.SE:<12.6g} "
                f"{t.letters}"
            )
        return "\n".join(lines)


class _FromTable:
    """The default of n and original: required, taken from a long DataFrame's column."""

    def __repr__(self) -> str:
        return "FROM_TABLE"


FROM_TABLE = _FromTable()

# How many values are converted between two looks for Ctrl+C.
_CHUNK = 1 << 18


def _missing(x: Any) -> bool:
    """None, NaN and pandas' NA: a missing value."""
    if x is None:
        return True
    try:
        return bool(x != x)
    except (TypeError, ValueError):
        return True


def _label(entry: int, name: str | None) -> str:
    return f'treatment {entry} ("{name}")' if name is not None else f"treatment {entry}"


def _number(v: Any, what: str, label: str) -> float:
    if _missing(v):
        return math.nan
    if isinstance(v, (bool, np.bool_)) or not isinstance(v, (int, float, np.integer, np.floating)):
        raise ValueError(f"{what} of {label} is {v!r}, not a number")
    return float(v)


def _per_treatment(given: Any, names: list, what: str) -> list[list[float]]:
    """n or original for each treatment, as the rows giving it (the core checks they agree)."""
    if given is FROM_TABLE:
        raise ValueError(
            f"{what} is required: give it for each treatment (a dict by name, a sequence in "
            f"entry order or one number), or in a column {what} of a long DataFrame"
        )
    labels = [_label(e, name) for e, name in enumerate(names, 1)]
    if isinstance(given, Mapping):
        return [[_number(given.get(name), what, label)] for name, label in zip(names, labels)]
    if np.ndim(given) == 0:
        return [[_number(given, what, label)] for label in labels]
    given = list(given)
    if len(given) != len(names):
        raise ValueError(f"{what} has {len(given)} values for {len(names)} treatments")
    return [[_number(v, what, label)] for v, label in zip(given, labels)]


def _array(v: Any):
    """The values as an array, of whatever kind they are (the core refuses text and complex
    numbers); a long list converted in chunks, so that Ctrl+C is heard meanwhile."""
    if isinstance(v, np.ndarray):
        return v
    if hasattr(v, "to_numpy"):
        return _column(v)
    if isinstance(v, (list, tuple)) and len(v) > _CHUNK:
        return np.concatenate([np.asarray(v[k : k + _CHUNK]) for k in range(0, len(v), _CHUNK)])
    return np.asarray(v)


def _column(col):
    """A pandas column's numbers as reals, its missing values NaN (pandas' own nullable kinds
    included); any other column as it is, for the core to refuse."""
    if getattr(col.dtype, "kind", "O") in "iuf":
        return col.to_numpy(dtype=float, na_value=math.nan)
    return col.to_numpy()


def _from_frame(frame):
    columns = {str(c).lower(): c for c in frame.columns}
    if "treatment" not in columns or "value" not in columns:
        raise ValueError("a long DataFrame needs the columns treatment and value")
    names = [None if _missing(x) else str(x) for x in frame[columns["treatment"]].tolist()]
    rows: dict = {}
    for k, name in enumerate(names):
        rows.setdefault(name, []).append(k)
    index = {name: np.asarray(r) for name, r in rows.items()}
    value = _column(frame[columns["value"]])
    values = {name: value[r] for name, r in index.items()}

    def given(column: str):
        if column not in columns:
            return FROM_TABLE
        col = frame[columns[column]]
        if not (col.dtype.kind in "iuf" or col.isna().all()):
            raise ValueError(f"the column {column} must hold numbers")
        numbers = col.to_numpy(dtype=float, na_value=math.nan)
        # The distinct numbers each treatment's rows give, first given first.
        return {name: list(dict.fromkeys(numbers[r].tolist())) for name, r in index.items()}

    parameter = None
    if "parameter" in columns and len(frame):
        parameter = str(frame[columns["parameter"]].iloc[0])
    return values, given("n"), given("original"), parameter


def cartesian_test(
    values,
    n=FROM_TABLE,
    original=FROM_TABLE,
    parameter: str | None = None,
    transform: str = "none",
    reversed: bool = False,
) -> CartesianResult:
    """Runs the Cartesian paired test.

    values: a dict of treatment name -> 1-D array-like of bootstrap values (in entry order), or a
    pandas long DataFrame with columns treatment and value, and optionally n, original and
    parameter. n (the sample size of the original data, for the F test) and original (the
    estimate from the original data, which the report shows) are required: a dict by name, a
    sequence in entry order or one number for all, or a long DataFrame's columns n and original
    (FROM_TABLE, the default, takes them from there). parameter: the report's parameter name
    ("value" unless the DataFrame names one). transform: exactly "none", "arcsine" or "logit".
    reversed: True orders the treatments by increasing means.

    Bad input raises ValueError with the core's message naming the treatment (numbered in the
    order given) and the value. Ctrl+C stops the test and raises KeyboardInterrupt.
    """
    if hasattr(values, "columns") and hasattr(values, "to_numpy"):
        values, frame_n, frame_original, frame_parameter = _from_frame(values)
        names = list(values)
        n = frame_n if n is FROM_TABLE else n
        original = frame_original if original is FROM_TABLE else original
        parameter = frame_parameter if parameter is None else parameter
        n_rows = [n[name] for name in names] if isinstance(n, dict) and n is frame_n else None
        original_rows = (
            [original[name] for name in names]
            if isinstance(original, dict) and original is frame_original
            else None
        )
    elif isinstance(values, Mapping):
        names = [None if _missing(k) else str(k) for k in values]
        n_rows = original_rows = None
    else:
        raise ValueError("values must be a dict of name -> values, or a long DataFrame")
    given = dict(
        names=names,
        values=[_array(v) for v in values.values()],
        n=n_rows if n_rows is not None else _per_treatment(n, names, "n"),
        original=original_rows if original_rows is not None else _per_treatment(original, names, "original"),
        parameter="value" if parameter is None else str(parameter),
        transform=transform,
        reversed=reversed,
    )
    return CartesianResult(_core.run(**given))


@dataclass(frozen=True)
class SortCountResult:
    """What the sort-and-count utility's three files hold, for values given in memory."""

    sorted: np.ndarray  # increasing; rounded to the decimals asked for
    serials: np.ndarray  # each sorted value's place among the values as given, from 1
    mean: float  # of the values as given
    # The serials at the ranks 2.5 %, 50 % and 97.5 % of n, where the rank falls exactly on a
    # place; None where it does not (as the percentile file leaves them out).
    percentiles: dict
    class_values: np.ndarray  # the classes of equal values, increasing
    class_counts: np.ndarray  # how many values each class holds


def sort_count(values: Any, decimals: int = -1) -> SortCountResult:
    """Sorts the values, finds the serials at the 2.5, 50 and 97.5 percentile ranks and counts
    the equal values into classes, as the desktop program's sort-and-count utility does.

    decimals: 0 to 5 rounds the sorted copy first; -1 (the default) keeps full precision.
    Raises ValueError, naming the value or limit, for what the utility refuses.
    """
    try:
        a = np.ascontiguousarray(np.asarray(values, dtype=float))
    except (TypeError, ValueError):
        raise ValueError("the values are not numbers") from None
    if a.ndim != 1:
        raise ValueError(f"the values must be 1-D, not {a.ndim}-D")
    if isinstance(decimals, bool) or int(decimals) != decimals:
        raise ValueError(f"decimals must be a whole number, not {decimals!r}")
    found = _core.sort_count(a, int(decimals))
    ranks = dict(zip((2.5, 50.0, 97.5), found["percentiles"]))
    return SortCountResult(
        sorted=np.asarray(found["sorted"], dtype=float),
        serials=np.asarray(found["serials"], dtype=np.int64),
        mean=found["mean"],
        percentiles={p: (s if s else None) for p, s in ranks.items()},
        class_values=np.asarray(found["class_values"], dtype=float),
        class_counts=np.asarray(found["class_counts"], dtype=np.int64),
    )
