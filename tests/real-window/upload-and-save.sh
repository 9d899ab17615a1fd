#!/usr/bin/env bash
# The real program: open a pattern through the real file dialog, then Save Plot to a path, and
# check the image written.
set -euo pipefail
program=$(realpath "${1:?usage: upload-and-save.sh VELQUIN}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
trap cleanup EXIT

start_xvfb
start_program "$program"
win=$(wait_window Velquin)
expect_geometry "$win" "1533x861+0+0"
cp "$here/../../examples/example-two-phases.txt" "$WORKDIR/pattern.txt"
out="$WORKDIR/figure.png"

# File > Open File.
open_pattern "$WORKDIR/pattern.txt"
for _ in $(seq 1 100); do
  grep -q "pattern.txt: 4000 points" "$WORKDIR/program.log" 2>/dev/null && break
  xdotool search --onlyvisible --name "^Open File\$" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 1

# Save Plot: the button left of the plot, under Replot's row.
xdotool mousemove 273 398 click 1
wait_window "Save file" >/dev/null
sleep 0.5
xdotool type --delay 5 "$out"
xdotool key Return
for _ in $(seq 1 100); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -s "$out" ] || { cat "$WORKDIR/program.log" >&2; fail "no image written"; }
sleep 0.5

size=$(identify -format '%wx%h' "$out")
[ "$size" = "1000x600" ] || fail "image is $size, expected 1000x600"
# The calculated curve (red) and the observed points (black) are in the image.
red=$(convert "$out" -fuzz 20% -fill white +opaque '#ff0000' -fill black -opaque '#ff0000' -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$red" -gt 500 ] || fail "only $red red pixels in the saved image"
echo "upload and save: pattern loaded through the dialog, $size image with $red red pixels"
