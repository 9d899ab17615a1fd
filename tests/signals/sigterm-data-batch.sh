#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ends a --data batch of two processes with SIGTERM at random moments, RUNS times, and fails when
# any run leaves a file behind that is not a whole figure or data file (a hidden partial file
# ".NAME.velquin-NNNNNN" of a write under way).
#
#   tests/signals/sigterm-data-batch.sh [VELQUIN_RENDER] [RUNS]
#
# VELQUIN_RENDER defaults to the release build's; RUNS to 100. Takes about a second a run.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
render=${1:-$top/build/release/src/velquin-render}
runs=${2:-100}
[ -x "$render" ] || { echo "no velquin-render at $render (build it, or give its path)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Patterns of a few thousand points, so that each figure and its CSV take a while to write.
python3 - "$work" <<'PY'
import math, sys
for k in range(8):
    with open(f"{sys.argv[1]}/p{k}.txt", "w") as f:
        f.write("2theta Yobs Ycalc\n")
        for i in range(20000):
            t = 10 + i * 0.005
            y = 100 + 1000 * math.exp(-((t - 30 - k) / 0.1) ** 2)
            f.write(f"{t:.4f} {y:.3f} {y * 0.98:.3f}\n")
PY

export QT_QPA_PLATFORM=offscreen
left=0
for run in $(seq 1 "$runs"); do
    out="$work/out$run"
    mkdir "$out"
    "$render" "$work"/p*.txt -o "$out/{stem}.png" --data "$out/{stem}.csv" --jobs 2 2>/dev/null &
    pid=$!
    # Anywhere from the start to well into the writing.
    sleep "0.$(printf '%03d' $((RANDOM % 900)))"
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The share processes end with the batch; give them a moment to be gone.
    for _ in 1 2 3 4 5 6 7 8 9 10; do pgrep -f -- "--batch-share" >/dev/null || break; sleep 0.1; done
    hidden=$(find "$out" -name '.*velquin-*' | wc -l)
    if [ "$hidden" -gt 0 ]; then
        echo "run $run: $(find "$out" -name '.*velquin-*' -printf '%f ')" >&2
        left=$((left + 1))
    fi
    rm -rf "$out"
done
if [ "$left" -gt 0 ]; then
    echo "$left of $runs runs left a partial file behind" >&2
    exit 1
fi
echo "$runs runs ended by SIGTERM, no partial file left behind"
