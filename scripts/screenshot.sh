#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshot: the real program under Xvfb at 1536x864 with the example pattern
# loaded through the Open File dialog. Usage: scripts/screenshot.sh [VELQUIN] [OUT.png]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$top/build/release/src/velquin}")
out=$(realpath -m "${2:-$top/docs/velquin-main.png}")
. "$top/tests/real-window/xvfb-session.sh"
trap cleanup EXIT

start_xvfb
start_program "$program"
wait_window Velquin >/dev/null
open_pattern "$top/examples/example-two-phases.txt"
sleep 2
xdotool mousemove 900 300
sleep 0.5
import -display "$DISPLAY" -window root "$out"
echo "wrote $out"
