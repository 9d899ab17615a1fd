#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program follows the pattern file it loaded: open the example through the file
# dialog, then replace the file by a rename (a cut range), write it half (nothing may change, and
# after a while the status bar says since when it is incomplete), then write it whole with other
# intensities, then rewrite it ten times a second; the plot on screen must follow each complete
# file, and follow the rewrites while they go on.
set -euo pipefail
program=$(realpath "${1:?usage: live-reload.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
stop_writer() {
  if [ -n "${WRITER_PID:-}" ]; then
    kill "$WRITER_PID" 2>/dev/null || true
    wait "$WRITER_PID" 2>/dev/null || true
    WRITER_PID=
  fi
}
trap 'stop_writer; cleanup' EXIT

start_session "$program"
copy_example

# The status bar at the bottom of the window.
status_area=700x18+0+842
shot "$status_area" "$WORKDIR/status-empty.png"

# File > Open File.
open_pattern_drawn "$WORKDIR/plot-1.png"
wait_change "$status_area" "$WORKDIR/status-empty.png" "$WORKDIR/status-1.png" "the pattern did not load"

# Replaced by a rename, as editors save: only the points below 50 degrees.
awk 'NR == 1 || $1 < 50' "$EXAMPLE" >"$WORKDIR/pattern.new"
mv "$WORKDIR/pattern.new" "$PATTERN"
wait_change "$PLOT_AREA" "$WORKDIR/plot-1.png" "$WORKDIR/plot-2.png" "the replaced file was not drawn"
shot "$status_area" "$WORKDIR/status-2.png"
[ "$(differing "$WORKDIR/status-1.png" "$WORKDIR/status-2.png")" != 0 ] ||
  fail "the status bar still shows the first file's point count"

# Written half, cut inside a line: the reload waits for the rest and the figure stays.
{ head -n 1500 "$EXAMPLE"; printf '40.0000 1234'; } >"$PATTERN"
wait_log "Reload waiting: pattern\.txt is being written" "the half-written file was not reported"
sleep 0.5
shot "$PLOT_AREA" "$WORKDIR/plot-half.png"
[ "$(differing "$WORKDIR/plot-2.png" "$WORKDIR/plot-half.png")" = 0 ] || fail "the half-written file changed the plot"

# Left so: after a while the status bar says plainly since when it is incomplete.
wait_log 'pattern\.txt is incomplete since [0-9]{2}:[0-9]{2}:[0-9]{2}: its last line is not ended; the figure shows the file as it was' \
  "the file left incomplete was not said to be so"
shot "$PLOT_AREA" "$WORKDIR/plot-half.png"
[ "$(differing "$WORKDIR/plot-2.png" "$WORKDIR/plot-half.png")" = 0 ] || fail "the incomplete file changed the plot"

# Written whole in place, with the observed intensities halved against the calculated ones.
awk 'NR == 1 { print; next } { $2 = $2 / 2; print }' "$EXAMPLE" >"$PATTERN"
wait_change "$PLOT_AREA" "$WORKDIR/plot-half.png" "$WORKDIR/plot-3.png" "the rewritten file was not drawn"
changed=$(differing "$WORKDIR/plot-1.png" "$WORKDIR/plot-3.png")
[ "$changed" != 0 ] || fail "the rewritten file looks like the first one"

# Rewritten in place ten times a second for about 8 s, alternately the whole example and its part
# below 50 degrees: the plot must change while the writing goes on, not once it stops.
cp "$EXAMPLE" "$WORKDIR/whole.txt"
awk 'NR == 1 || $1 < 50' "$EXAMPLE" >"$WORKDIR/part.txt"
(
  for i in $(seq 1 80); do
    if [ $((i % 2)) = 1 ]; then cat "$WORKDIR/whole.txt"; else cat "$WORKDIR/part.txt"; fi >"$PATTERN"
    sleep 0.1
  done
) &
WRITER_PID=$!
wait_change "$PLOT_AREA" "$WORKDIR/plot-3.png" "$WORKDIR/plot-4.png" "nothing was drawn while the file was rewritten"
kill -0 "$WRITER_PID" 2>/dev/null || fail "the plot changed only once the rewriting stopped"
stop_writer
expect_running
echo "live reload: followed a rename, said a half-written file incomplete, redrew a rewrite ($changed pixels changed), followed a file rewritten ten times a second"
