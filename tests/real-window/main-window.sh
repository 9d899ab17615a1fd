#!/usr/bin/env bash
# The real program in a real X window: screen-filling geometry, Escape toggling, File > Exit.
set -euo pipefail
program=$(realpath "${1:?usage: main-window.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_xvfb
start_program "$program"
win=$(wait_window Velquin)
expect_geometry "$win" "1533x861+0+0"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Escape
expect_geometry "$win" "400x200+0+0"
xdotool key Escape
expect_geometry "$win" "1533x861+0+0"

# File > Exit: open the File menu, step up to its last entry, choose it.
xdotool mousemove 18 9 click 1
sleep 0.5
xdotool key Up Return
for _ in $(seq 1 100); do
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PROGRAM_PID" 2>/dev/null && fail "File > Exit did not end the program"
status=0
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=
[ "$status" -eq 0 ] || { cat "$WORKDIR/program.log" >&2; fail "exit status $status"; }
echo "main window: geometry, Escape and File > Exit as expected"
