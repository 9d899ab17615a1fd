#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program given a project: `velquin fig.velquin` draws the project's pattern with its
# settings and names the project in the title bar. Quit and started again without a file, File >
# Open Recent offers the last figure of that run, which draws it again.
set -euo pipefail
program=$(realpath "${1:?usage: open-project.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

copy_example
mkdir -p "$WORKDIR/figures"
# The pattern beside the project's folder, as a paper's folder keeps data and figures apart.
cat >"$WORKDIR/figures/fig.velquin" <<'PROJECT'
# Velquin project
[project]
version = 1
[figure]
pattern = ../pattern.txt
[fields]
compound = LaB$_6$
min_angle = 20
[graph]
legend = upper-left
PROJECT

start_xvfb
start_program "$program" figures/fig.velquin
MAIN_WINDOW=$(wait_window "fig.velquin — Velquin")
wait_drawn "the project given on the command line is not drawn"
grep -q "^velquin: " "$WORKDIR/program.log" && { cat "$WORKDIR/program.log" >&2; fail "a message on stderr"; }
exit_through_menu
[ -n "$(find "$WORKDIR/data/velquin" -name 'last-figure-*.velquin' -size +0)" ] || fail "the last figure was not kept"

# Started again without a file: the empty plot, then File > Open Recent > its first entry, the
# last figure of the run before.
start_main_window "$program"
sleep 1
shot "$FIGURE_AREA" "$WORKDIR/empty.png"
[ "$(red_pixels "$WORKDIR/empty.png")" -lt 50 ] || fail "a curve is drawn before anything is opened"
file_menu Down Down Down Down Down Right
sleep 0.5
xdotool key Return
wait_drawn "File > Open Recent did not draw the last figure of the run before"
expect_running "after the last figure was opened"
exit_through_menu
echo "open project: drawn from the command line with its name in the title, and again from Open Recent after a restart"
