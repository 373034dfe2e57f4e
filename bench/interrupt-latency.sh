#!/bin/bash
# How soon Ctrl+C stops a Cartesian paired test in R and in Python: the seconds from SIGINT to
# the interpreter's interrupt, for 5 treatments x 10^6 values, with the signal sent while the
# values are converted (Python: lists, 0.2 s in; R: 0.2 s in) and while the test runs (1 s in).
# Median of three runs each. The tests only hold that an interrupt stops the call within 10 s;
# this is where the latency is measured. The packages must be installed (scripts/
# test-bindings.sh shows how; R_LIBS and PYTHON may name where).
#   bench/interrupt-latency.sh
set -euo pipefail
python=${PYTHON:-/usr/bin/python3}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for at in 0.2 1.0; do
  for run in 1 2 3; do
    "$python" - "$at" <<'PY'
import os, signal, sys, threading, time
import numpy as np
import vortel
at = float(sys.argv[1])
rng = np.random.default_rng(2)
# Lists when the signal comes during the conversion, arrays when it comes during the test.
values = {f"T{t}": rng.normal(t / 10, 0.05, 1_000_000) for t in range(1, 6)}
if at < 0.5:
    values = {k: v.tolist() for k, v in values.items()}
signal.signal(signal.SIGINT, signal.default_int_handler)
sent = []
def interrupt():
    sent.append(time.monotonic())
    os.kill(os.getpid(), signal.SIGINT)
threading.Timer(at, interrupt).start()
try:
    vortel.cartesian_test(values, n=30, original=0.3)
    print("nan")
except KeyboardInterrupt:
    print(time.monotonic() - sent[0])
PY
  done | median > /tmp/vortel-latency-py-$at
  for run in 1 2 3; do
    Rscript -e '
suppressMessages(library(vortel))
at <- as.numeric(commandArgs(TRUE)[1])
set.seed(2)
values <- lapply(setNames(1:5, paste0("T", 1:5)), function(t) rnorm(1e6, t / 10, 0.05))
sent <- tempfile()
system(sprintf("(sleep %s; date +%%s.%%N > %s; kill -INT %d) >/dev/null 2>&1", at, sent,
               Sys.getpid()), wait = FALSE)
caught <- tryCatch({ cartesian_test(values, n = 30, original = 0.3); NA },
                   interrupt = function(e) as.numeric(Sys.time()))
Sys.sleep(0.1)
cat(caught - as.numeric(readLines(sent)), "\n")
' "$at"
  done | median > /tmp/vortel-latency-r-$at
done
printf 'Ctrl+C to interrupt, 5 x 10^6 values, median of 3 runs (seconds)\n'
for at in 0.2 1.0; do
  printf '  signal %s s in   Python %.3f   R %.3f\n' "$at" "$(cat /tmp/vortel-latency-py-$at)" \
    "$(cat /tmp/vortel-latency-r-$at)"
  rm -f /tmp/vortel-latency-py-$at /tmp/vortel-latency-r-$at
done
