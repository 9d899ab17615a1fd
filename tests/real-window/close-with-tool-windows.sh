#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program: with Edit Graph and Edit Colors open, closing the main window (as a window
# manager's close button does) ends the program, with status 0.
set -euo pipefail
program=$(realpath "${1:?usage: close-with-tool-windows.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

# velquin_windows: the ids of the shown windows titled "Velquin", one a line, sorted.
velquin_windows() { xdotool search --onlyvisible --name '^Velquin$' 2>/dev/null | sort || true; }

start_session "$program"
main=$MAIN_WINDOW
sleep 1

# Edit > Edit Graph, then Edit > Edit Colors: the Edit menu's first and second entries. A tool
# window opens at the screen's corner, over the menu bar: each is moved aside.
place=300
for downs in "Down" "Down Down"; do
  before=$(velquin_windows)
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool mousemove 55 9 click 1
  sleep 0.5
  # shellcheck disable=SC2086
  xdotool key $downs Return
  opened=
  for _ in $(seq 1 100); do
    opened=$(comm -13 <(echo "$before") <(velquin_windows))
    [ -n "$opened" ] && break
    sleep 0.1
  done
  [ -n "$opened" ] || fail "Edit menu entry ($downs) opened no window"
  xdotool windowmove "$opened" 700 "$place"
  place=$((place + 100))
done
[ "$(velquin_windows | wc -l)" -eq 3 ] || fail "expected the main window and two tool windows: $(velquin_windows | wc -l)"

close_window "$main"
wait_exit "closing the main window did not end the program"
echo "close with tool windows: the program ended"
