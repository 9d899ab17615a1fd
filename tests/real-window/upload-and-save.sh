#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program: open a pattern through the real file dialog, then Save Plot to a path, and
# check the image written.
set -euo pipefail
program=$(realpath "${1:?usage: upload-and-save.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_session "$program"
copy_example
out="$WORKDIR/figure.png"

# File > Open File.
open_pattern "$PATTERN"
for _ in $(seq 1 100); do
  grep -q "pattern.txt: 4000 points" "$WORKDIR/program.log" 2>/dev/null && break
  xdotool search --onlyvisible --name "^Open File\$" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 1

# Save Plot: the button left of the plot, under Replot's row.
xdotool mousemove 273 398 click 1
answer_dialog "Save file" "$out"
for _ in $(seq 1 100); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || { cat "$WORKDIR/program.log" >&2; fail "no image written"; }
sleep 0.5

size=$(image_size "$out")
[ "$size" = "1000x600" ] || fail "image is $size, expected 1000x600"
# The calculated curve (red) and the observed points (black) are in the image.
red=$(red_pixels "$out")
[ "$red" -gt 500 ] || fail "only $red red pixels in the saved image"
echo "upload and save: pattern loaded through the dialog, $size image with $red red pixels"
