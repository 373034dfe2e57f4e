import os
import signal
import threading
import time

import numpy as np
import pytest

import vortel


def million_values():
    rng = np.random.default_rng(2)
    return {f"T{t}": rng.normal(t / 10, 0.05, 1_000_000) for t in range(1, 6)}


# Only a hang takes this long; how soon a test stops is measured in bench/bindings-bench.sh.
HANG = 10.0


def interrupted_soon(run):
    """Runs run() with SIGINT sent to this process 0.3 s in, well before a test of five million
    values can end on a fast machine; the seconds from the signal to the KeyboardInterrupt."""
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    # Python's own Ctrl+C handler, as an interactive session has it: a process started in the
    # background by a shell without job control inherits SIGINT ignored, and Python keeps that.
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(0.3, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            run()
        assert sent, "the test ended before the interrupt"
        return time.monotonic() - sent[0]
    finally:
        timer.cancel()
        timer.join()
        signal.signal(signal.SIGINT, previous)


posix = pytest.mark.skipif(os.name != "posix", reason="needs POSIX signals")


@posix
def test_ctrl_c_stops_a_test_at_a_million_values():
    values = million_values()
    assert interrupted_soon(lambda: vortel.cartesian_test(values, n=30, original=0.3)) < HANG
    # The package is still usable afterwards.
    assert len(vortel.cartesian_test({"A": [0.3, 0.2], "B": [0.1, 0.2]}, n=5, original=0.2).pairs) == 1


@posix
def test_ctrl_c_while_the_values_are_converted():
    # Lists, not arrays: the conversion alone takes a while, and is where the interrupt lands.
    rng = np.random.default_rng(3)
    values = {f"T{t}": rng.normal(t / 10, 0.05, 4_000_000).tolist() for t in range(1, 6)}
    assert interrupted_soon(lambda: vortel.cartesian_test(values, n=30, original=0.3)) < HANG
    assert len(vortel.cartesian_test({"A": [0.3, 0.2], "B": [0.1, 0.2]}, n=5, original=0.2).pairs) == 1
