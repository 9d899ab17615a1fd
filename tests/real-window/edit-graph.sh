#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X window: Edit > Edit Graph, a new "Font Size Axes" typed into the
# entry, "Close" redraws the figure with it and closes the window; Escape there leaves the main
# window as it is.
set -euo pipefail
program=$(realpath "${1:?usage: edit-graph.sh VELQUIN}")
. "$(dirname "$0")/xvfb-session.sh"
trap cleanup EXIT

# tool_window: prints the id of the visible window titled "Velquin" other than the main one, or
# nothing. It opens at least 400 high (taller for the rows below the fixed layout) and at least
# 600 wide (wider where the font needs it).
tool_window() {
  local id g w h
  for id in $(xdotool search --onlyvisible --name '^Velquin$' 2>/dev/null || true); do
    [ "$id" = "$main" ] && continue
    g=$(geometry "$id")
    w=${g%%x*}
    h=${g#*x}
    h=${h%%+*}
    [ -n "$w" ] && [ -n "$h" ] && [ "$h" -ge 400 ] && [ "$w" -ge 600 ] && { echo "$id"; return 0; }
  done
  return 0
}

# differing A B REGION: how many pixels of REGION differ between screenshots A and B.
differing() {
  convert "$1" -crop "$3" +repage "$WORKDIR/a.png"
  convert "$2" -crop "$3" +repage "$WORKDIR/b.png"
  local n
  n=$(compare -metric AE "$WORKDIR/a.png" "$WORKDIR/b.png" null: 2>&1 || true)
  n=${n%% *}
  echo "${n%%.*}"
}

start_session "$program"
main=$MAIN_WINDOW
sleep 1
import -display "$DISPLAY" -window root "$WORKDIR/before.png"

# Edit > Edit Graph: open the Edit menu, click its first entry.
xdotool mousemove 55 9 click 1
sleep 0.5
xdotool mousemove 95 30 click 1
win=
for _ in $(seq 1 100); do
  win=$(tool_window)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "Edit > Edit Graph opened no window"
width=$(geometry "$win")
width=${width%%x*}
xdotool windowfocus --sync "$win" 2>/dev/null || true

# Escape belongs to the main window alone.
xdotool key Escape
sleep 0.5
expect_geometry "$main" "1533x861+0+0"
[ -n "$(tool_window)" ] || fail "Escape closed the Edit Graph window"

# "Font Size Axes" is the first entry; replace its text.
xdotool mousemove --window "$win" 260 90 click 1
xdotool key ctrl+a
xdotool type --delay 50 30
sleep 0.3

# Typing alone draws nothing. (This part of the figure lies right of the tool window.)
import -display "$DISPLAY" -window root "$WORKDIR/typed.png"
typed=$(differing "$WORKDIR/before.png" "$WORKDIR/typed.png" "$((1360 - width - 20))x400+$((width + 20))+53")
[ "$typed" -eq 0 ] || fail "typing changed the figure ($typed pixels differ)"

# "Close" (row 6, column 3, centred under the right-hand entries) redraws and closes.
xdotool mousemove --window "$win" $((width - 111)) 300 click 1
for _ in $(seq 1 100); do
  [ -z "$(tool_window)" ] && break
  sleep 0.1
done
[ -z "$(tool_window)" ] || fail "Close left the Edit Graph window open"
sleep 1
import -display "$DISPLAY" -window root "$WORKDIR/after.png"
changed=$(differing "$WORKDIR/before.png" "$WORKDIR/after.png" "$FIGURE_AREA")
[ "$changed" -gt 300 ] || fail "the figure did not change after Close ($changed pixels differ)"

# File > Exit.
xdotool windowfocus --sync "$main" 2>/dev/null || true
exit_through_menu
echo "edit graph: typed size kept without drawing, Close redrew ($changed pixels) and closed, Escape ignored"
