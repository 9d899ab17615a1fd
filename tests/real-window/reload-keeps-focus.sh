#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A reload while the plot has the keyboard focus (after a click in it) leaves the focus in the
# plot: the next key typed must not land in the File name field and replace its path.
set -euo pipefail
program=$(realpath "${1:?usage: reload-keeps-focus.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_session "$program"
copy_example
field_area=280x22+730+25
open_pattern_drawn "$WORKDIR/plot-1.png"

# A click in the plot gives it the focus; then the file is written again, with other values.
xdotool mousemove 800 350 click 1
sleep 0.3
shot "$field_area" "$WORKDIR/field-before.png"
awk 'NR == 1 { print; next } { $2 = $2 / 2; print }' "$EXAMPLE" >"$PATTERN"
wait_change "$PLOT_AREA" "$WORKDIR/plot-1.png" "$WORKDIR/plot-2.png" "the rewritten file was not drawn"
sleep 0.3
xdotool type q
sleep 0.5
shot "$field_area" "$WORKDIR/field-after.png"
changed=$(differing "$WORKDIR/field-before.png" "$WORKDIR/field-after.png")
[ "$changed" = 0 ] || fail "a key typed after the reload changed the File name field ($changed pixels)"
expect_running
echo "reload keeps the focus: the File name field kept its path"
