# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the benchmark scripts that start Qt programs. make_work_folder sets work to a private
# folder, removed on exit with the display started below, and gives Qt a private runtime folder
# when there is none (its warning would go into the output).
make_work_folder() {
  work=$(mktemp -d)
  xvfb_pid=""
  trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
  fi
}

# start_private_display WORK sets platform_env to a private Xvfb
# when there is one (as on a desktop), else to the offscreen platform, and xvfb_pid to the server
# the script's cleanup ends.
start_private_display() {
  local work=$1 d
  # shellcheck disable=SC2034  # read by the scripts that source this
  platform_env=(QT_QPA_PLATFORM=offscreen)
  command -v Xvfb >/dev/null || return 0
  # Xvfb picks a free display itself and writes its number once it accepts connections, so this
  # never takes a display another Xvfb (a test's) is using, and only this server is ended later.
  Xvfb -displayfd 3 -screen 0 1536x864x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    d=$(head -n 1 "$work/display" 2>/dev/null || true)
    if [ -n "$d" ]; then
      # shellcheck disable=SC2034
      platform_env=(DISPLAY=":$d" QT_QPA_PLATFORM=xcb)
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || return 0
    sleep 0.1
  done
}
