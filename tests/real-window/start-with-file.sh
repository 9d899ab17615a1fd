#!/usr/bin/env bash
# The real program started as a file manager starts it: `velquin pattern.txt` shows the pattern
# drawn. Started again without a file, File > Open Recent still lists it and opens it.
set -euo pipefail
program=$(realpath "${1:?usage: start-with-file.sh VELQUIN}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
trap cleanup EXIT

# The plot area of the screen-filling window.
plot=1000x600+370+53
# red_pixels IMAGE: how many pixels are about the calculated curve's red.
red_pixels() {
  convert "$1" -fuzz 20% -fill white +opaque '#ff0000' -fill black -opaque '#ff0000' -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
# wait_drawn WHY: waits until the plot area shows the curve.
wait_drawn() {
  for _ in $(seq 1 150); do
    shot "$plot" "$WORKDIR/plot.png"
    [ "$(red_pixels "$WORKDIR/plot.png")" -gt 500 ] && return 0
    sleep 0.2
  done
  cat "$WORKDIR/program.log" >&2
  fail "$1"
}

start_xvfb
WORKDIR=$(mktemp -d)
cp "$here/../../examples/example-two-phases.txt" "$WORKDIR/pattern.txt"

# A name relative to where the command runs, as a terminal user types it.
start_program "$program" pattern.txt
win=$(wait_window Velquin)
expect_geometry "$win" "1533x861+0+0"
wait_drawn "the pattern given on the command line is not drawn"
grep -q "^velquin: " "$WORKDIR/program.log" && { cat "$WORKDIR/program.log" >&2; fail "a message on stderr"; }
exit_through_menu

# Started again without a file: the empty plot, then File > Open Recent > its first entry.
start_program "$program"
win=$(wait_window Velquin)
sleep 1
shot "$plot" "$WORKDIR/empty.png"
[ "$(red_pixels "$WORKDIR/empty.png")" -lt 50 ] || fail "a curve is drawn before any pattern is opened"
xdotool mousemove 18 9 click 1
sleep 0.5
xdotool key Down Down Down Right
sleep 0.5
xdotool key Return
wait_drawn "File > Open Recent did not open the pattern of the last run"
exit_through_menu
echo "start with a file: drawn at start, and opened again from Open Recent after a restart"
