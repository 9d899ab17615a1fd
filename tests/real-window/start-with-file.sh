#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program started as a file manager starts it: `velquin pattern.txt` shows the pattern
# drawn. Started again without a file, File > Open Recent still lists it and opens it.
set -euo pipefail
program=$(realpath "${1:?usage: start-with-file.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

copy_example

# A name relative to where the command runs, as a terminal user types it.
start_session "$program" pattern.txt
wait_drawn "the pattern given on the command line is not drawn"
grep -q "^velquin: " "$WORKDIR/program.log" && { cat "$WORKDIR/program.log" >&2; fail "a message on stderr"; }
exit_through_menu

# Started again without a file: the empty plot, then File > Open Recent > its first entry.
start_main_window "$program"
sleep 1
shot "$FIGURE_AREA" "$WORKDIR/empty.png"
[ "$(red_pixels "$WORKDIR/empty.png")" -lt 50 ] || fail "a curve is drawn before any pattern is opened"
file_menu Down Down Down Down Down Right
sleep 0.5
xdotool key Return
wait_drawn "File > Open Recent did not open the pattern of the last run"
exit_through_menu
echo "start with a file: drawn at start, and opened again from Open Recent after a restart"
