#!/usr/bin/env bash
# The real program in a real X window: screen-filling geometry, Escape toggling, File > Exit.
set -euo pipefail
program=$(realpath "${1:?usage: main-window.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_xvfb
start_program "$program"
win=$(wait_window Velquin)
expect_geometry "$win" "1533x861+0+0"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Escape
expect_geometry "$win" "400x200+0+0"
xdotool key Escape
expect_geometry "$win" "1533x861+0+0"

# File > Exit.
exit_through_menu
echo "main window: geometry, Escape and File > Exit as expected"
