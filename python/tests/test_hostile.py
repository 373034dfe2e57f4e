"""The table of hostile inputs (tests/data/hostile/cases.tsv), its rows meant for Python: each
refused with its message, and nothing written."""

import csv
import math
import os
from pathlib import Path

import numpy as np
import pytest

import vortel

HOSTILE = Path(__file__).resolve().parents[2] / "tests" / "data" / "hostile"


def rows():
    with open(HOSTILE / "cases.tsv", newline="") as f:
        table = list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    return [r for r in table if r["where"] == "all" or "python" in r["where"].split(",")]


def good(k=0):
    return [0.23 + k / 100, 0.24 + k / 100, 0.22 + k / 100]


def call(row):
    """The row's input as a Python user would give it."""
    given = row["given"]
    two = {"A": good(), "B": good(1)}
    if given == "frame":
        import pandas as pd

        return lambda: vortel.cartesian_test(pd.read_csv(HOSTILE / row["files"]))
    if given == "sort-nan":
        return lambda: vortel.sort_count([0.2, math.nan, 0.3])
    values, options, n = two, {}, 20
    if given == "nan-name":
        values = {"A": good(), math.nan: good(1)}
    elif given == "empty-name":
        values = {"A": good(), "": good(1)}
    elif given == "complex":
        values = {"A": good(), "B": np.array(good(1)) + 0j}
    elif given == "text":
        values = {"A": good(), "B": [str(x) for x in good(1)]}
    elif given == "nan-value":
        values = {"A": good(), "B": [0.2, math.nan, 0.3]}
    elif given == "one":
        values = {"A": good()}
    elif given == "twentyone":
        values = {f"T{k}": good(k) for k in range(21)}
    elif given == "transform-log":
        options = {"transform": "log"}
    elif given == "n-zero":
        n = [20, 0]
    elif given == "reversed-text":
        options = {"reversed": "no"}
    else:
        raise AssertionError(f"no way to build {given!r}")
    return lambda: vortel.cartesian_test(values, n=n, original=0.23, **options)


@pytest.mark.parametrize("row", rows(), ids=lambda r: r["case"])
def test_each_hostile_row_is_refused_with_its_message(row, tmp_path, monkeypatch):
    if row["given"] == "frame":
        pytest.importorskip("pandas")
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError) as raised:
        call(row)()
    assert row["message"] in str(raised.value)
    assert os.listdir(tmp_path) == []
