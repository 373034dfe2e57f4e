#!/usr/bin/env bash
# Times two builds of the program side by side with hyperfine, whole process: `vortel --help`
# (start-up alone) and `vortel cartesian` on five treatments of B = 2000. Prints the load first;
# the machine may be shared. Not run in CI.
#   bash bench/startup.sh OLD/vortel NEW/vortel [RUNS]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD-PROGRAM NEW-PROGRAM [RUNS]" >&2
    exit 2
fi
old=$(realpath "$1"); new=$(realpath "$2"); runs=${3:-30}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
random.seed(20240307)
for t in range(1, 6):
    m = 0.23 - 0.004 * t
    values = ["%.17g" % random.gauss(m, 0.005) for _ in range(2000)]
    with open(f"{sys.argv[1]}/treatment-{t}.txt", "w", newline="") as f:
        f.write("\r\n".join([f"T{t}", "Bootstrap results", "48", "Life table", "2000", "r", "48",
                             "0.23"] + values) + "\r\n")
PY
files=$(printf "$work/treatment-%d.txt " 1 2 3 4 5)
uptime
# Each run writes its report under the next free name beside the treatments.
hyperfine -N -w 3 -r "$runs" "$old --help" "$new --help"
hyperfine -N -w 3 -r "$runs" "$old cartesian $files" "$new cartesian $files"
uptime
