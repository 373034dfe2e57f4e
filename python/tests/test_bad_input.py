import math

import numpy as np
import pytest

import vortel


def two(a=(0.30, 0.31, 0.29), b=(0.20, 0.21, 0.22)):
    return {"A": list(a), "B": list(b)}


CASES = [
    (dict(values=two(a=(0.3, math.nan, 0.29))), 'Treatment 1 ("A"): bootstrap value 2 is not a number'),
    (dict(values=two(b=(0.2, np.inf))), 'Treatment 2 ("B"): bootstrap value 2 is'),
    (dict(values=two(b=(0.2,))), 'B of treatment 2 ("B") is 1; a Cartesian paired test needs at least two values'),
    # Numbered as given, though ordered by their means B comes first.
    (dict(values=two(a=(0.1,))), 'B of treatment 1 ("A") is 1'),
    (dict(values={"A": [0.3, 0.2]}), "compares 2 to 20 treatments; the request has 1"),
    (dict(values={f"T{k}": [0.3, 0.2] for k in range(21)}), "the request has 21"),
    (dict(values={1: [0.3, 0.2], "1": [0.1, 0.2]}), 'Treatments 1 and 2 are both named "1"'),
    (dict(values=two(), n={"A": 10}), 'Treatment 2 ("B") has no n'),
    (dict(values=two(), n=[10, 7.5]), 'Treatment 2 ("B"): n is 7.5'),
    (dict(values=two(), n=[10, 0]), 'Treatment 2 ("B"): n is 0'),
    (dict(values=two(), original={"A": 0.3}), 'Treatment 2 ("B") has no original estimate'),
    (dict(values=two(a=(0.3, 1.2)), transform="arcsine"), 'Treatment 1 ("A"): the value 1.2 has no arcsine'),
    (dict(values=two(b=(0.2, 0.0)), transform="logit"), 'Treatment 2 ("B"): the value 0 has no logit'),
    (dict(values=two(), transform="log"), 'none, arcsine or logit, not "log"'),
    (dict(values={"A": [[0.3, 0.2]], "B": [0.1, 0.2]}), 'treatment 1 ("A"): its values must be 1-D'),
]


@pytest.mark.parametrize("given,says", CASES, ids=[c[1][:40] for c in CASES])
def test_bad_input_raises_the_cores_message(given, says):
    given = {"n": 10, "original": 0.3, **given}
    with pytest.raises(ValueError) as raised:
        vortel.cartesian_test(**given)
    assert says in str(raised.value)



def test_n_and_original_are_required():
    with pytest.raises(ValueError, match="original is required"):
        vortel.cartesian_test(two(), n=10)
    with pytest.raises(ValueError, match="n is required"):
        vortel.cartesian_test(two(), original=0.3)


def test_a_missing_name_in_a_dataframe_stays_missing():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame(
        {
            "treatment": ["A", "A", "B", "B", math.nan, math.nan],
            "value": [0.3, 0.31, 0.2, 0.21, 0.25, 0.26],
            "n": 10,
            "original": 0.3,
        }
    )
    with pytest.raises(ValueError, match=r"Treatment 3 has no name"):
        vortel.cartesian_test(frame)
    # pandas' own nullable kinds are numbers like any other.
    frame = frame.iloc[:4].astype({"value": "Float64", "n": "Int64"})
    assert len(vortel.cartesian_test(frame).pairs) == 1
