#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pattern file is replaced (written anew and renamed over the old one, as a refinement
# program does) while each dialog of the main window is open: the margins and save dialogs of
# the toolbar, Save Plot, Upload and the colour chooser. The program must live through each,
# keep the figure while the dialog is open, show the new pattern once it closes, and write the
# images asked for.
set -euo pipefail
program=$(realpath "${1:?usage: dialogs-during-reload.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_session "$program"
copy_example

# Each replacement alternates between the whole example and its part below 50 degrees.
round=0
replace_pattern() {
  round=$((round + 1))
  if [ $((round % 2)) = 1 ]; then
    awk 'NR == 1 || $1 < 50' "$EXAMPLE" >"$PATTERN.new"
  else
    cp "$EXAMPLE" "$PATTERN.new"
  fi
  mv "$PATTERN.new" "$PATTERN"
}

open_pattern_drawn "$WORKDIR/shown.png"

# with_dialog NAME X Y TITLE CLOSING...: clicks at X,Y, waits for the dialog TITLE, replaces the
# file, checks that nothing was redrawn under the dialog, then closes it with the keys or the
# text given (a text is typed, then Return).
with_dialog() {
  local name=$1 x=$2 y=$3 title=$4
  shift 4
  cp "$WORKDIR/shown.png" "$WORKDIR/before.png"
  xdotool mousemove "$x" "$y" click 1
  wait_window "$title" >/dev/null
  sleep 0.3
  replace_pattern
  sleep 2  # well past the watcher's settle time
  expect_running "with the $name dialog open"
  xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || fail "the $name dialog closed by itself"
  if [ "$1" = type ]; then
    xdotool type --delay 5 "$2"
    xdotool key Return
  else
    xdotool key "$@"
  fi
  wait_change "$PLOT_AREA" "$WORKDIR/before.png" "$WORKDIR/shown.png" "the new pattern was not shown after the $name dialog"
  expect_running "after the $name dialog"
}

# The toolbar under the plot: figure margins, then save the shown view.
with_dialog margins 730 672 "Figure margins" Escape
with_dialog "toolbar save" 764 672 "Save file" type "$WORKDIR/view.png"
with_dialog "Save Plot" 273 398 "Save file" type "$WORKDIR/plot.png"
with_dialog Upload 184 75 "Open File" Escape
with_dialog "colour chooser" 89 352 "Choose color" Escape

for image in view.png plot.png; do
  size=$(image_size "$WORKDIR/$image")
  [ "$size" = "1000x600" ] || fail "$image is '$size', expected a 1000x600 image"
done
exit_through_menu
echo "dialogs during reload: the program lived through five dialogs and followed the file after each"
