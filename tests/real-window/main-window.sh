#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X window: screen-filling geometry, Escape toggling (also after the
# user moved and resized the window), File > Exit.
set -euo pipefail
program=$(realpath "${1:?usage: main-window.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

start_session "$program"
win=$MAIN_WINDOW

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Escape
expect_geometry "$win" "400x200+0+0"
xdotool key Escape
expect_geometry "$win" "1533x861+0+0"

# Moved and resized by the user: the second Escape brings back that place and size.
xdotool windowmove "$win" 120 90
xdotool windowsize "$win" 900 500
expect_geometry "$win" "900x500+120+90"
xdotool key Escape
expect_geometry "$win" "400x200+0+0"
xdotool key Escape
expect_geometry "$win" "900x500+120+90"

# File > Exit, from the small window where the menu bar is at the screen's corner.
xdotool key Escape
expect_geometry "$win" "400x200+0+0"
exit_through_menu
echo "main window: geometry, Escape and File > Exit as expected"
