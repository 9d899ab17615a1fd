# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: a private Xvfb at 1536x864 and helpers to drive the program.
# Source it; it defines start_xvfb, start_program, start_session, wait_window, geometry, cleanup
# and the helpers below them.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and says which once it accepts connections (-displayfd), so
# tests started side by side, here or in another checkout, never race for a display number.
# -noreset: by default the server resets when its last client leaves, and a program connecting
# just then (right after the readiness probe below) is refused.
start_xvfb() {
  local numberfile
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1536x864x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    DISPLAY_NUM=$(head -n 1 "$numberfile" 2>/dev/null || true)
    [ -n "$DISPLAY_NUM" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberfile"
  [ -n "${DISPLAY_NUM:-}" ] || fail "Xvfb did not start"
  export DISPLAY=":$DISPLAY_NUM"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "Xvfb did not start"
}

# start_program PROGRAM [ARGUMENTS...]: runs it in WORKDIR (made unless a test made it first, or
# a program started before in the same test did). What the program keeps between runs goes to
# WORKDIR/config and WORKDIR/data, never to the user's settings, so that a second start in the test
# finds it.
start_program() {
  WORKDIR=${WORKDIR:-$(mktemp -d)}
  (cd "$WORKDIR" && XDG_CONFIG_HOME="$WORKDIR/config" XDG_DATA_HOME="$WORKDIR/data" QT_QPA_PLATFORM=xcb exec "$@" >"$WORKDIR/program.log" 2>&1) &
  PROGRAM_PID=$!
}

# start_main_window PROGRAM [ARGUMENTS...]: start_program, then waits for the main window and for
# it to fill the screen; MAIN_WINDOW is its id. Every click and screenshot of the tests is placed
# for that window.
start_main_window() {
  start_program "$@"
  MAIN_WINDOW=$(wait_window Velquin)
  expect_geometry "$MAIN_WINDOW" "1533x861+0+0"
}

# start_session PROGRAM [ARGUMENTS...]: the server, then the program, as most tests begin.
start_session() {
  start_xvfb
  start_main_window "$@"
}

# The example pattern of the source tree. copy_example puts a copy at PATTERN, in WORKDIR (made if
# no program made it yet, so that a program started afterwards can be given the file), for the
# test to open and rewrite without touching the original.
EXAMPLE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)/example-two-phases.txt
copy_example() {
  WORKDIR=${WORKDIR:-$(mktemp -d)}
  PATTERN="$WORKDIR/pattern.txt"
  cp "$EXAMPLE" "$PATTERN"
}

# expect_running [WHEN]: the program must still run; otherwise its output and a failure.
expect_running() {
  kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$WORKDIR/program.log" >&2; fail "the program ended${1:+ $1}"; }
}

# wait_log REGEX WHY: waits up to 30 s for a line of the program's output to match the extended
# regular expression; fails with WHY otherwise.
wait_log() {
  for _ in $(seq 1 150); do
    grep -Eq "$1" "$WORKDIR/program.log" && return 0
    sleep 0.2
  done
  cat "$WORKDIR/program.log" >&2
  fail "$2"
}

# wait_window TITLE: prints the id of the first visible window with exactly that title.
wait_window() {
  local id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  [ -s "${WORKDIR:-}/program.log" ] && cat "$WORKDIR/program.log" >&2
  fail "no window titled '$1'"
}

# geometry ID: prints WIDTHxHEIGHT+X+Y
geometry() {
  local WIDTH HEIGHT X Y WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# expect_geometry ID WANTED: waits briefly for the window to reach the geometry.
expect_geometry() {
  local got
  for _ in $(seq 1 50); do
    got=$(geometry "$1")
    [ "$got" = "$2" ] && return 0
    sleep 0.1
  done
  fail "window geometry is $got, expected $2"
}

# The program and the server are gone when this returns: a server still shutting down would hold
# its display while the next test starts its own.
cleanup() {
  if [ -n "${PROGRAM_PID:-}" ]; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  [ -n "${WORKDIR:-}" ] && rm -rf "$WORKDIR"
}

# file_menu KEYS...: opens the File menu of the main window and presses the keys in it.
file_menu() {
  xdotool mousemove 18 9 click 1
  sleep 0.5
  xdotool key "$@"
}

# answer_dialog TITLE TEXT: waits for the dialog, types the text (a path) and presses Return.
answer_dialog() {
  wait_window "$1" >/dev/null
  sleep 0.5
  xdotool type --delay 5 "$2"
  xdotool key Return
}

# open_pattern PATH: File > Open File (the second entry), then the path typed into the dialog.
open_pattern() {
  file_menu Down Down Return
  answer_dialog "Open File" "$1"
}

# exit_through_menu: File > Exit (the menu's last entry); the program must end with status 0.
exit_through_menu() {
  file_menu Up Return
  wait_exit "File > Exit did not end the program"
}

# close_window ID: asks a window to close as a window manager's close button does, with a
# WM_DELETE_WINDOW message; the program decides what follows. (Xvfb runs no window manager.)
close_window() {
  python3 - "$1" <<'PY'
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("size", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.message.type = CLIENT_MESSAGE
event.message.window = window
event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.message.format = 32
event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# wait_exit: waits for the program to end by itself; it must end with status 0.
wait_exit() {
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PROGRAM_PID" 2>/dev/null && fail "$1"
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=
  [ "$status" -eq 0 ] || { cat "$WORKDIR/program.log" >&2; fail "exit status $status"; }
}

# Screenshots of a part of the screen, and waiting for it to change.
shot() { import -display "$DISPLAY" -window root -crop "$1" +repage "$2"; }
# differing A B: prints how many pixels differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# wait_change AREA REFERENCE OUT WHY: waits until AREA differs from REFERENCE; OUT is the new look.
wait_change() {
  for _ in $(seq 1 150); do
    shot "$1" "$3"
    [ "$(differing "$2" "$3")" != 0 ] && { sleep 0.5; shot "$1" "$3"; return 0; }
    sleep 0.2
  done
  cat "$WORKDIR/program.log" >&2
  fail "$4"
}

# The 1000x600 figure of the screen-filling window (the canvas right of the fields), and an area
# inside it clear of the axes' labels.
FIGURE_AREA=1000x600+369+53
PLOT_AREA=900x500+400+80

# open_pattern_drawn OUT: File > Open File with PATTERN, then waits until PLOT_AREA shows it; OUT
# is how it looks. Once the dialog is answered the pointer goes off the plot and the menu bar, so
# that only the program changes what the screenshots see.
open_pattern_drawn() {
  shot "$PLOT_AREA" "$WORKDIR/empty.png"
  open_pattern "$PATTERN"
  xdotool mousemove 150 700
  wait_change "$PLOT_AREA" "$WORKDIR/empty.png" "$1" "the pattern was not drawn"
}

# red_pixels IMAGE: how many pixels are about the calculated curve's red.
red_pixels() {
  convert "$1" -fuzz 20% -fill white +opaque '#ff0000' -fill black -opaque '#ff0000' -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

# wait_drawn WHY: waits until the figure shows the curve.
wait_drawn() {
  for _ in $(seq 1 150); do
    shot "$FIGURE_AREA" "$WORKDIR/plot.png"
    [ "$(red_pixels "$WORKDIR/plot.png")" -gt 500 ] && return 0
    sleep 0.2
  done
  cat "$WORKDIR/program.log" >&2
  fail "$1"
}

# image_size FILE: prints WIDTHxHEIGHT of the image, or nothing where there is none.
image_size() { identify -format '%wx%h' "$1" 2>/dev/null || true; }

