#!/bin/bash
# Times the Cartesian paired test from R, from Python and by `vortel cartesian`, on the same
# values in the same run, the median of three runs each:
#   - 5 treatments x B = 100,000: the test alone from R and Python;
#   - 20 treatments x B = 2000: the test plus its report and CSV tables (write_report), against
#     the batch command writing the same files.
# The packages must be installed (scripts/test-bindings.sh shows how; R_LIBS and PYTHON may name
# where), and the program built (build/release/vortel, or VORTEL=path).
#   bench/bindings-bench.sh
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
vortel=${VORTEL:-$tree/build/release/vortel}
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Values of six decimals, as bootstrap results are written, so that every reader takes the same
# doubles from the text. $1: the file, $2: treatments, $3: B.
make_values() {
  "$python" - "$@" <<'PY'
import sys
import numpy as np
path, count, b = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = np.random.default_rng(7)
with open(path, "w") as f:
    f.write("treatment,n,original,parameter,value\n")
    for k in range(count):
        name, mean = f"T{k + 1:02d}", 0.25 - 0.004 * k
        for x in rng.normal(mean, 0.02, b):
            f.write(f"{name},{40 + k},{mean},r,{x:.6f}\n")
PY
}
make_values "$work/big.csv" 5 100000
make_values "$work/many.csv" 20 2000

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# $1: the values; the rest: the command's options.
batch() {
  local values=$1
  shift
  for run in 1 2 3; do
    rm -rf "$work/out" && mkdir "$work/out" && cp "$values" "$work/out/"
    start=$(date +%s.%N)
    (cd "$work/out" && "$vortel" cartesian "$@" "$(basename "$values")" > /dev/null)
    echo "$(date +%s.%N) - $start" | bc
  done | median
}

# The script's own timing, from before the test to after the files (the values read first).
# $1: the values, $2: TRUE to write the report and CSV tables.
r_runs() {
  Rscript -e '
suppressMessages(library(vortel))
args <- commandArgs(TRUE)
long <- read.csv(args[1])
report <- as.logical(args[2])
for (run in 1:3) {
  dir <- tempfile(); dir.create(dir)
  cat(system.time({
    result <- cartesian_test(long)
    if (report) write_report(result, dir, csv = TRUE)
  })[["elapsed"]], "\n")
  unlink(dir, recursive = TRUE)
}
' "$1" "$2" | median
}

python_runs() {
  "$python" - "$1" "$2" <<'PY' | median
import csv, shutil, sys, tempfile, time
import numpy as np
import vortel
values, n, original = {}, {}, {}
with open(sys.argv[1]) as f:
    for row in csv.DictReader(f):
        values.setdefault(row["treatment"], []).append(float(row["value"]))
        n[row["treatment"]], original[row["treatment"]] = int(row["n"]), float(row["original"])
values = {k: np.array(v) for k, v in values.items()}
report = sys.argv[2] == "TRUE"
for run in range(3):
    folder = tempfile.mkdtemp()
    start = time.perf_counter()
    result = vortel.cartesian_test(values, n, original, parameter="r")
    if report:
        result.write_report(folder, csv=True)
    print(time.perf_counter() - start)
    shutil.rmtree(folder)
PY
}

show() {
  printf '  %-6s %-52s %.3f  %.2fx\n' "$1" "$2" "$3" "$(echo "$3 / $4" | bc -l)"
}

big=$(batch "$work/big.csv")
printf '5 x B = 100,000, median of 3 runs (seconds; ratio to the batch command)\n'
printf '  vortel cartesian (whole program: reads the table, writes the report)  %.3f\n' "$big"
show R "cartesian_test() (the test alone)" "$(r_runs "$work/big.csv" FALSE)" "$big"
show Python "cartesian_test() (the test alone)" "$(python_runs "$work/big.csv" FALSE)" "$big"

many=$(batch "$work/many.csv" --csv)
printf '20 x B = 2000, median of 3 runs (seconds; ratio to the batch command)\n'
printf '  vortel cartesian --csv (whole program: reads, tests, writes)          %.3f\n' "$many"
show R "cartesian_test() + write_report(csv = TRUE)" "$(r_runs "$work/many.csv" TRUE)" "$many"
show Python "cartesian_test() + write_report(csv=True)" "$(python_runs "$work/many.csv" TRUE)" "$many"
