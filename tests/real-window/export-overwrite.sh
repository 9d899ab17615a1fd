#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File > Export Figure… onto the name it offers beside the pattern, where a figure already is:
# the program asks in the window before replacing it. No keeps the file byte for byte; Yes
# writes the figure at the resolution offered.
set -euo pipefail
program=$(realpath "${1:?usage: export-overwrite.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_session "$program"
copy_example
figure="$WORKDIR/pattern.png"
printf 'an earlier figure, not to be lost\n' >"$figure"
cp "$figure" "$WORKDIR/earlier"
open_pattern_drawn "$WORKDIR/shown.png"

# export_offered: File > Export Figure… (the seventh entry), then Export with what it offers.
export_offered() {
  file_menu Down Down Down Down Down Down Down Return
  wait_window "Export Figure" >/dev/null
  sleep 0.5
  xdotool key Return
}
# answer KEY: answers the question about the existing file and waits for it to close.
answer() {
  wait_window "Replace File" >/dev/null
  sleep 0.5
  xdotool key "$1"
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Replace File\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the question stayed open after $1"
}

export_offered
answer Return  # No is what Return answers
sleep 1
expect_running
cmp -s "$figure" "$WORKDIR/earlier" || fail "answering No changed $figure"
xdotool search --onlyvisible --name "^Export Figure\$" >/dev/null 2>&1 && fail "the export dialog is still open"

export_offered
answer alt+y
for _ in $(seq 1 100); do
  cmp -s "$figure" "$WORKDIR/earlier" || break
  sleep 0.1
done
sleep 0.5
size=$(image_size "$figure")
[ "$size" = "3000x1800" ] || { cat "$WORKDIR/program.log" >&2; fail "after Yes the file is '$size', expected a 3000x1800 image"; }

exit_through_menu
echo "export overwrite: asked before replacing, No kept the file, Yes wrote a $size figure"
