#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program answers while a large folder is read: File > Open Series Folder… on a folder of
# 40,000 long patterns shows the reading's progress in the status bar, a compound name typed
# meanwhile shows in its field at once while the figure stays as it was, Stop ends the reading
# and leaves the figure, Escape ends the next one without resizing the window, and a small folder
# opened then is drawn.
set -euo pipefail
program=$(realpath "${1:?usage: type-while-reading.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

# pattern FILE POINTS: a pattern of POINTS points with one peak.
pattern() {
  awk -v n="$2" 'BEGIN {
    print "2theta Iobs Icalc"
    for (i = 0; i < n; i++) {
      a = 10 + 80 * i / n
      y = 10 + 1000 * exp(-((a - 40) / 0.5) ^ 2)
      printf "%.4f %.3f %.3f\n", a, y, y
    }
  }' >"$1"
}

start_session "$program"
# One long pattern under 40,000 names (links to the same file): gigabytes to read, little to write.
big="$WORKDIR/big"
mkdir "$big"
pattern "$WORKDIR/long.txt" 10000
python3 - "$WORKDIR/long.txt" "$big" <<'PY'
import os
import sys

for i in range(40000):
    os.link(sys.argv[1], os.path.join(sys.argv[2], "run_%05d.txt" % i))
PY
small="$WORKDIR/small"
mkdir "$small"
for label in 100 200 300; do pattern "$small/run_${label}K.txt" 3000; done

# The Compound name field (the first field left of the plot) and the status bar's right part,
# where the progress and Stop show.
compound_field=160x18+192+116
progress_area=440x22+1090+838
stop_button=1491,847
shot "$PLOT_AREA" "$WORKDIR/empty.png"
shot "$compound_field" "$WORKDIR/name-before.png"
shot "$progress_area" "$WORKDIR/progress-before.png"

file_menu Down Down Down Down Return
answer_dialog "Open Series Folder" "$big"
xdotool mousemove 150 700
wait_change "$progress_area" "$WORKDIR/progress-before.png" "$WORKDIR/progress.png" "no progress was shown"

# Typed while the folder is read: the name shows at once, and the figure is still the empty plot.
xdotool mousemove 273 125 click 1
sleep 0.2
xdotool type --delay 30 "LaB6"
sleep 0.3
shot "$compound_field" "$WORKDIR/name-typed.png"
shot "$PLOT_AREA" "$WORKDIR/while-reading.png"
shot "$progress_area" "$WORKDIR/progress-later.png"
[ "$(differing "$WORKDIR/name-before.png" "$WORKDIR/name-typed.png")" -gt 20 ] ||
  fail "the name typed while the folder was read did not show"
[ "$(differing "$WORKDIR/empty.png" "$WORKDIR/while-reading.png")" = 0 ] || fail "the figure changed while it was read"
[ "$(differing "$WORKDIR/progress-before.png" "$WORKDIR/progress-later.png")" != 0 ] ||
  fail "the folder was read before the name was typed: nothing shows the window answered meanwhile"

# Stop ends the reading: the progress goes, the figure stays, and the status bar says so.
xdotool mousemove "${stop_button%,*}" "${stop_button#*,}" click 1
xdotool mousemove 150 700
wait_log "^velquin: Reading stopped; the figure is as it was" "Stop did not end the reading"
sleep 0.5
shot "$progress_area" "$WORKDIR/progress-after.png"
[ "$(differing "$WORKDIR/progress-before.png" "$WORKDIR/progress-after.png")" = 0 ] || fail "the progress stayed after Stop"
shot "$PLOT_AREA" "$WORKDIR/stopped.png"
[ "$(differing "$WORKDIR/empty.png" "$WORKDIR/stopped.png")" = 0 ] || fail "the figure changed after Stop"
shot "$compound_field" "$WORKDIR/name-after.png"
# The caret (a line of the field's height) goes with the focus to Stop; the letters stay.
[ "$(differing "$WORKDIR/name-typed.png" "$WORKDIR/name-after.png")" -le 18 ] || fail "the name typed changed"

# Escape ends a reading as Stop does while its progress shows; the window keeps its size.
file_menu Down Down Down Down Return
answer_dialog "Open Series Folder" "$big"
xdotool mousemove 150 700
wait_change "$progress_area" "$WORKDIR/progress-before.png" "$WORKDIR/progress-again.png" "no progress was shown again"
xdotool windowfocus --sync "$MAIN_WINDOW" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 1 150); do
  [ "$(grep -c "^velquin: Reading stopped; the figure is as it was" "$WORKDIR/program.log")" -ge 2 ] && break
  sleep 0.2
done
[ "$(grep -c "^velquin: Reading stopped; the figure is as it was" "$WORKDIR/program.log")" -ge 2 ] ||
  fail "Escape did not end the reading"
expect_geometry "$MAIN_WINDOW" "1533x861+0+0"
sleep 0.5
shot "$progress_area" "$WORKDIR/progress-after-escape.png"
[ "$(differing "$WORKDIR/progress-before.png" "$WORKDIR/progress-after-escape.png")" = 0 ] ||
  fail "the progress stayed after Escape"

# A small folder opened then is drawn.
file_menu Down Down Down Down Return
answer_dialog "Open Series Folder" "$small"
xdotool mousemove 150 700
wait_change "$PLOT_AREA" "$WORKDIR/empty.png" "$WORKDIR/map.png" "the small folder was not drawn"
expect_running "after the small folder was drawn"
exit_through_menu
echo "type while reading: progress shown, a name typed while 40,000 patterns were read, Stop and Escape ended the readings, a small folder drawn"
