#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program: File > Open Series… with two patterns chosen in the real dialog draws their
# map; File > Open Series Folder… draws all the patterns of the folder, a pattern written into
# the folder afterwards joins the figure, and the folder removed and made again is followed again; two files dragged from another program's window and
# dropped onto the figure open as a series. VELQUIN_DRAG_SOURCE names that program.
set -euo pipefail
program=$(realpath "${1:?usage: open-series.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
drag_source=${VELQUIN_DRAG_SOURCE:?the drag source program}
trap 'kill "${DRAG_PID:-}" 2>/dev/null || true; cleanup' EXIT

# series_pattern FILE LABEL: a pattern whose one peak sits at 20 + LABEL/20 degrees.
series_pattern() {
  awk -v label="$2" 'BEGIN {
    print "2theta Iobs Icalc"
    for (i = 0; i <= 3000; i++) {
      a = 10 + 0.02 * i
      y = 10 + 1000 * exp(-((a - 20 - label / 20) / 0.3) ^ 2)
      printf "%.4f %.3f %.3f\n", a, y, y
    }
  }' >"$1.tmp"
  mv "$1.tmp" "$1"  # whole at once, as a writer that renames into place
}

# viridis_dark IMAGE: how many pixels are about the colour map's darkest colour, the map's background.
viridis_dark() {
  convert "$1" -fuzz 12% -fill white +opaque '#440154' -fill black -opaque '#440154' -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

start_session "$program"
series="$WORKDIR/run"
mkdir "$series"
for label in 100 200 300; do series_pattern "$series/run_${label}K.txt" "$label"; done
shot "$PLOT_AREA" "$WORKDIR/empty.png"

# File > Open Series… (the third entry): into the folder, then two of its files.
file_menu Down Down Down Return
answer_dialog "Open Series" "$series"
sleep 0.5
xdotool type --delay 5 '"run_100K.txt" "run_200K.txt"'
xdotool key Return
xdotool mousemove 150 700
wait_change "$PLOT_AREA" "$WORKDIR/empty.png" "$WORKDIR/two.png" "the series of two files was not drawn"
dark=$(viridis_dark "$WORKDIR/two.png")
[ "$dark" -gt 50000 ] || fail "only $dark pixels of the map's background after Open Series"

# File > Open Series Folder… (the fourth entry): all three patterns.
file_menu Down Down Down Down Return
answer_dialog "Open Series Folder" "$series"
xdotool mousemove 150 700
wait_change "$PLOT_AREA" "$WORKDIR/two.png" "$WORKDIR/three.png" "the folder's series was not drawn"
expect_running "after Open Series Folder"

# A pattern written into the folder joins the figure.
series_pattern "$series/run_400K.txt" 400
wait_change "$PLOT_AREA" "$WORKDIR/three.png" "$WORKDIR/four.png" "a pattern written into the folder did not join"
dark=$(viridis_dark "$WORKDIR/four.png")
[ "$dark" -gt 50000 ] || fail "only $dark pixels of the map's background after the folder grew"

# The followed folder removed and made again, as a script starting a run afresh does: it is
# followed again, and its five patterns are drawn.
rm -rf "$series"
sleep 2
shot "$PLOT_AREA" "$WORKDIR/gone.png"
mkdir "$series"
for label in 100 200 300 400 500; do series_pattern "$series/run_${label}K.txt" "$label"; done
wait_change "$PLOT_AREA" "$WORKDIR/gone.png" "$WORKDIR/again.png" "the folder made again was not followed"
[ "$(differing "$WORKDIR/four.png" "$WORKDIR/again.png")" -gt 100 ] || fail "the folder made again was not drawn anew"
expect_running "after the folder was made again"
# Two files dragged from another window onto the figure: the series of those two.
QT_QPA_PLATFORM=xcb "$drag_source" 1380 760 "$series/run_100K.txt" "$series/run_400K.txt" >"$WORKDIR/drag.log" 2>&1 &
DRAG_PID=$!
wait_window "Drag Source" >/dev/null
sleep 0.5
xdotool mousemove 1420 790 mousedown 1
sleep 0.3
for _ in 1 2 3 4 5 6; do
  xdotool mousemove_relative -- -100 -70
  sleep 0.15
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove 150 700
wait_change "$PLOT_AREA" "$WORKDIR/again.png" "$WORKDIR/dropped.png" "the dropped files were not drawn"
grep -q "drag-source: dropped" "$WORKDIR/drag.log" || { cat "$WORKDIR/drag.log" >&2; fail "the drop was not taken"; }
kill "$DRAG_PID" 2>/dev/null || true
# The folder's removal is said; nothing else is.
grep -q "^velquin: Nothing drawn: The folder '$series' cannot be listed" "$WORKDIR/program.log" ||
  fail "the folder's removal was not said"
grep "^velquin: " "$WORKDIR/program.log" | grep -qv "cannot be listed" && { cat "$WORKDIR/program.log" >&2; fail "a message on stderr"; }
exit_through_menu
echo "open series: two files from the dialog, then their folder, which a new pattern joined and which was followed when made again, then two dropped files"
