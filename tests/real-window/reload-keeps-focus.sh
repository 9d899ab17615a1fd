#!/usr/bin/env bash
# A reload while the plot has the keyboard focus (after a click in it) leaves the focus in the
# plot: the next key typed must not land in the File name field and replace its path.
set -euo pipefail
program=$(realpath "${1:?usage: reload-keeps-focus.sh VELQUIN}")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
trap cleanup EXIT

start_xvfb
start_program "$program"
wait_window Velquin >/dev/null
example="$here/../../examples/example-two-phases.txt"
pattern="$WORKDIR/pattern.txt"
cp "$example" "$pattern"

plot_area=900x500+400+80
field_area=280x22+730+25
shot "$plot_area" "$WORKDIR/empty.png"
open_pattern "$pattern"
wait_change "$plot_area" "$WORKDIR/empty.png" "$WORKDIR/plot-1.png" "the pattern was not drawn"

# A click in the plot gives it the focus; then the file is written again, with other values.
xdotool mousemove 800 350 click 1
sleep 0.3
shot "$field_area" "$WORKDIR/field-before.png"
awk 'NR == 1 { print; next } { $2 = $2 / 2; print }' "$example" >"$pattern"
wait_change "$plot_area" "$WORKDIR/plot-1.png" "$WORKDIR/plot-2.png" "the rewritten file was not drawn"
sleep 0.3
xdotool type q
sleep 0.5
shot "$field_area" "$WORKDIR/field-after.png"
changed=$(differing "$WORKDIR/field-before.png" "$WORKDIR/field-after.png")
[ "$changed" = 0 ] || fail "a key typed after the reload changed the File name field ($changed pixels)"
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "reload keeps the focus: the File name field kept its path"
