#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program when there is a display to show it on.
set -euo pipefail
program=${1:?usage: run.sh PROGRAM}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "velquin: no display found (DISPLAY is not set); run it on a desktop, or start one with: Xvfb :99 -screen 0 1536x864x24 & DISPLAY=:99 make run" >&2
  exit 1
fi
exec "$program"
