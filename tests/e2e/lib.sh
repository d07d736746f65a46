#!/usr/bin/env bash
# Helpers for end-to-end scenarios: a private X server (for the scenarios
# that show a window), the program under test in a fresh settings folder,
# window lookup, input and screenshots.
# A scenario sources this file, calls e2e_init, and everything it started is
# stopped when the script exits, however it exits.
#
# Variables the helpers set:
#   E2E_TMP       a fresh temporary folder (removed at exit unless E2E_KEEP=1)
#   E2E_OUT       where screenshots go (the working folder unless set)
#   DISPLAY       the private X server
#   GAME_PID      the program under test
#   XDG_DATA_HOME the program's data folder, inside E2E_TMP
#   WINDOW        the window found by the last wait_window
#   WIN_W, WIN_H  its size
# E2E_TIMEOUT (seconds, default 200) bounds the whole scenario, so everything
# is cleaned up here before the test runner's own limit could kill the script.

set -uo pipefail

XVFB_PID=""
GAME_PID=""
WATCHDOG_PID=""
WINDOW=""
WIN_W=0
WIN_H=0

e2e_log() { echo "[e2e $(date +%T)] $*"; }

# Prints the message and the program's output, then ends the scenario.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${E2E_TMP:-}" ] && [ -f "$E2E_TMP/game.log" ]; then
    echo "---- program output ----" >&2
    tail -n 50 "$E2E_TMP/game.log" >&2
    echo "------------------------" >&2
  fi
  exit 1
}

# Ends the scenario as skipped (CTest's SKIP_RETURN_CODE) when a tool is missing.
require_tools() {
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null 2>&1; then
      echo "SKIP: $t is not installed" >&2
      exit 77
    fi
  done
}

e2e_init() {
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fizz-e2e.XXXXXX") || fail "cannot make a temporary folder"
  E2E_OUT=${E2E_OUT:-$PWD}
  mkdir -p "$E2E_OUT"
  trap stop_all EXIT
  trap 'exit 130' INT
  trap 'echo "FAIL: scenario stopped (over ${E2E_TIMEOUT:-200}s or asked to end)" >&2; exit 143' TERM
  local self=$$
  (sleep "${E2E_TIMEOUT:-200}" && kill -TERM "$self") >/dev/null 2>&1 &
  WATCHDOG_PID=$!
}

# start_xvfb [ARGS...]: starts Xvfb (with any further server arguments) on a
# display number it picks itself and waits until it serves. The scenario is
# skipped when the X tools it goes on to use are missing; a scenario that
# needs no display does not call this.
start_xvfb() {
  require_tools Xvfb xdotool import convert
  local fd_file="$E2E_TMP/display" i
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
    9>"$fd_file" >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for ((i = 0; i < 100; i++)); do
    if [ -s "$fd_file" ] && grep -q '^[0-9][0-9]*$' "$fd_file"; then break; fi
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.1
  done
  [ -s "$fd_file" ] || fail "Xvfb gave no display number"
  DISPLAY=":$(head -n 1 "$fd_file")"
  export DISPLAY
  e2e_log "Xvfb on $DISPLAY"
}

# start_game PROGRAM: runs it with a fresh data folder and no sound device;
# standard output and errors go to $E2E_TMP/game.log.
start_game() {
  local program=$1
  [ -x "$program" ] || fail "no program at $program"
  export XDG_DATA_HOME="$E2E_TMP/data"
  mkdir -p "$XDG_DATA_HOME"
  SDL_AUDIODRIVER=dummy "$program" >"$E2E_TMP/game.log" 2>&1 &
  GAME_PID=$!
  e2e_log "started $program (pid $GAME_PID)"
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# find_window TITLE: prints the ids of visible windows titled exactly TITLE.
find_window() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')
  xdotool search --onlyvisible --name "^${pattern}\$" 2>/dev/null
}

# wait_window TITLE TIMEOUT_SECONDS: waits for a visible window titled exactly
# TITLE; sets WINDOW, WIN_W and WIN_H and points the keyboard at it.
wait_window() {
  local title=$1 timeout=${2:-30} deadline ids
  deadline=$((SECONDS + timeout))
  while :; do
    ids=$(find_window "$title")
    if [ -n "$ids" ]; then break; fi
    game_running || fail "the program ended before a window \"$title\" appeared"
    ((SECONDS < deadline)) || fail "no window \"$title\" within ${timeout}s"
    sleep 0.2
  done
  WINDOW=$(echo "$ids" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  WIN_W=$WIDTH
  WIN_H=$HEIGHT
  # With no window manager the keyboard follows the focus set here (and the
  # pointer, which rests inside the window).
  xdotool mousemove --window "$WINDOW" 1 1 >/dev/null 2>&1
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  e2e_log "window \"$title\" ($WINDOW) is ${WIN_W}x${WIN_H}"
}

# wait_no_window TITLE TIMEOUT_SECONDS: waits until no such window is shown.
wait_no_window() {
  local title=$1 timeout=${2:-10} deadline
  deadline=$((SECONDS + timeout))
  while [ -n "$(find_window "$title")" ]; do
    ((SECONDS < deadline)) || fail "window \"$title\" still shown after ${timeout}s"
    sleep 0.2
  done
}

# expect_window_size W H: the last window found has exactly this size.
expect_window_size() {
  if [ "$WIN_W" -ne "$1" ] || [ "$WIN_H" -ne "$2" ]; then
    fail "window is ${WIN_W}x${WIN_H}, expected $1x$2"
  fi
}

# click X Y [BUTTON]: moves the pointer to (X, Y) inside WINDOW and clicks.
click() {
  local x=$1 y=$2 button=${3:-1}
  [ -n "$WINDOW" ] || fail "click before any window was found"
  xdotool mousemove --window "$WINDOW" "$x" "$y" || fail "cannot move the pointer"
  sleep 0.1  # let the program see the pointer there before the press
  xdotool mousedown "$button" || fail "cannot press button $button"
  sleep 0.05
  xdotool mouseup "$button" || fail "cannot release button $button"
  sleep 0.1
}

# key NAME...: presses and releases each key (xdotool names: Return, Escape,
# space, Left, a, ...) with the keyboard on WINDOW.
key() {
  [ -n "$WINDOW" ] || fail "key before any window was found"
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  local k
  for k in "$@"; do
    # Held long enough to be seen by at least one frame of the program.
    xdotool keydown "$k" || fail "cannot press $k"
    sleep 0.05
    xdotool keyup "$k" || fail "cannot release $k"
    sleep 0.05
  done
}

# type_text TEXT: types TEXT into WINDOW.
type_text() {
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  xdotool type --delay 60 "$1" || fail "cannot type"
}

# screenshot NAME: the whole screen into $E2E_OUT/NAME.
screenshot() {
  import -window root "$E2E_OUT/$1" || fail "cannot take a screenshot"
  e2e_log "screenshot $E2E_OUT/$1"
}

# window_shot NAME: only WINDOW into $E2E_OUT/NAME.
window_shot() {
  import -window "$WINDOW" "$E2E_OUT/$1" 2>/dev/null || fail "cannot capture window $WINDOW"
}

# wait_drawn NAME TIMEOUT_SECONDS: waits until WINDOW shows something other
# than black, keeping the capture as $E2E_OUT/NAME.
wait_drawn() {
  local name=$1 timeout=${2:-10} deadline brightest
  deadline=$((SECONDS + timeout))
  while :; do
    window_shot "$name"
    brightest=$(convert "$E2E_OUT/$name" -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null)
    if [ -n "$brightest" ] && awk -v m="$brightest" 'BEGIN { exit !(m > 0) }'; then break; fi
    game_running || fail "the program ended while window $WINDOW was still black"
    ((SECONDS < deadline)) || fail "window $WINDOW still black after ${timeout}s (see $E2E_OUT/$name)"
    sleep 0.25
  done
  e2e_log "window $WINDOW shows a picture ($E2E_OUT/$name)"
}

# wait_region_drawn NAME X Y W H TIMEOUT_SECONDS: like wait_drawn, but waits
# until the given window-relative area shows something other than black (for
# example the setup dialog's picture, which replaces the loading screen).
wait_region_drawn() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 timeout=${6:-10} deadline brightest
  deadline=$((SECONDS + timeout))
  while :; do
    window_shot "$name"
    brightest=$(convert "$E2E_OUT/$name" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null)
    if [ -n "$brightest" ] && awk -v m="$brightest" 'BEGIN { exit !(m > 0) }'; then break; fi
    game_running || fail "the program ended while window $WINDOW was still black there"
    ((SECONDS < deadline)) || fail "window $WINDOW still black at ${w}x${h}+${x}+${y} after ${timeout}s (see $E2E_OUT/$name)"
    sleep 0.25
  done
  e2e_log "window $WINDOW shows a picture at ${w}x${h}+${x}+${y} ($E2E_OUT/$name)"
}

# pixel_level NAME X Y: the grey level (0..1) of the window's pixel at (X, Y),
# from a fresh capture kept as $E2E_OUT/NAME.
pixel_level() {
  window_shot "$1"
  convert "$E2E_OUT/$1" -crop "1x1+${2}+${3}" +repage -colorspace Gray -format '%[fx:maxima]' info: 2>/dev/null
}

# ship_nose NAME X Y W H: in the window capture $E2E_OUT/NAME, finds the
# player's ship by its blue hull within the window area (X, Y, W, H) and
# prints "CX CY NX NY": the middle of the hull and the middle of the
# white-hot pixels within 22 pixels of it (the ship's nose light). Prints
# nothing when it sees no ship or no nose there.
ship_nose() {
  local name=$1 x=$2 y=$3 w=$4 h=$5
  convert "$E2E_OUT/$name" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- 2>/dev/null | awk -v ox="$x" -v oy="$y" '
    /^[0-9]+,[0-9]+:/ {
      split($1, p, /[,:]/)
      c = $2
      gsub(/[()]/, "", c)
      split(c, v, ",")
      n++
      X[n] = p[1] + ox; Y[n] = p[2] + oy
      W[n] = v[1] < v[2] ? (v[1] < v[3] ? v[1] : v[3]) : (v[2] < v[3] ? v[2] : v[3])
      # the hull: strong blue, well above red and above green
      if (v[3] >= 150 && v[3] - v[1] >= 80 && v[3] > v[2]) { bx += X[n]; by += Y[n]; blue++ }
    }
    END {
      if (blue < 40) exit
      cx = bx / blue; cy = by / blue
      for (i = 1; i <= n; i++)
        if (W[i] >= 230 && (X[i] - cx) ^ 2 + (Y[i] - cy) ^ 2 <= 22 * 22) { hx += X[i]; hy += Y[i]; hot++ }
      if (hot == 0) exit
      printf "%.1f %.1f %.1f %.1f\n", cx, cy, hx / hot, hy / hot
    }'
}

# ship_faces NAME SIDE: true when the ship seen near the middle of the
# window capture NAME has its nose on SIDE (right or left) of its middle,
# more sideways than up or down.
ship_faces() {
  local name=$1 side=$2 found
  found=$(ship_nose "$name" 270 190 100 100)
  if [ -z "$found" ]; then
    e2e_log "no ship with a white-hot nose near the middle of $E2E_OUT/$name"
    return 1
  fi
  e2e_log "ship middle and nose in $name: $found"
  # shellcheck disable=SC2086
  set -- $found
  awk -v cx="$1" -v cy="$2" -v nx="$3" -v ny="$4" -v side="$side" 'BEGIN {
    dx = (side == "right") ? nx - cx : cx - nx
    dy = ny - cy; if (dy < 0) dy = -dy
    exit !(dx >= 4 && dy < dx)
  }'
}

# expect_ship_faces_pointer PX PY SIDE NAME: with the pointer moved to
# (PX, PY), the ship turns its nose to SIDE within a few tries (the ship
# takes no aim during a wave's first frames, and a passing enemy may cover
# it for a moment); the capture is kept as $E2E_OUT/NAME.
expect_ship_faces_pointer() {
  local px=$1 py=$2 side=$3 name=$4
  for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$WINDOW" "$px" "$py"
    sleep 0.4
    window_shot "$name"
    ship_faces "$name" "$side" && return 0
    game_running || fail "the program ended during play"
  done
  fail "the ship does not face $side, toward the pointer at ($px, $py) (see $E2E_OUT/$name)"
}

# wait_splash_over NAME X Y TIMEOUT_SECONDS: waits until the title splash,
# which fills the screen with white, has come and gone at (X, Y).
wait_splash_over() {
  local name=$1 x=$2 y=$3 timeout=${4:-10} deadline level seen=0
  deadline=$((SECONDS + timeout))
  while :; do
    level=$(pixel_level "$name" "$x" "$y")
    if [ -n "$level" ]; then
      if awk -v m="$level" 'BEGIN { exit !(m >= 0.9) }'; then seen=1
      elif [ "$seen" = 1 ]; then break; fi
    fi
    game_running || fail "the program ended during the title splash"
    ((SECONDS < deadline)) || fail "the title splash did not come and go within ${timeout}s (see $E2E_OUT/$name)"
    sleep 0.1
  done
  e2e_log "window $WINDOW is past the title splash"
}

# expect_file PATH [LINES]: the file exists (with exactly LINES lines).
expect_file() {
  local path=$1 lines=${2:-}
  [ -f "$path" ] || fail "missing file $path"
  if [ -n "$lines" ]; then
    local n
    n=$(wc -l <"$path")
    [ "$n" -eq "$lines" ] || fail "$path has $n lines, expected $lines"
  fi
}

# expect_output TEXT: the program printed a line exactly TEXT.
expect_output() {
  grep -qxF -- "$1" <(tr -d '\r' <"$E2E_TMP/game.log") || fail "the program did not print \"$1\""
}

# wait_output TEXT TIMEOUT_SECONDS: waits until the program has printed a line
# exactly TEXT (its status lines are flushed as they are printed).
wait_output() {
  local text=$1 timeout=${2:-30} deadline
  deadline=$((SECONDS + timeout))
  until grep -qxF -- "$text" <(tr -d '\r' <"$E2E_TMP/game.log"); do
    game_running || fail "the program ended before printing \"$text\""
    ((SECONDS < deadline)) || fail "the program did not print \"$text\" within ${timeout}s"
    sleep 0.1
  done
}

# table_any_score_beats FILE: a score table of nine entries of -1, so that
# the first game lost opens name entry.
table_any_score_beats() {
  : >"$1"
  for _ in 1 2 3 4 5 6 7 8 9; do printf 'Nobody\r\n-1\r\n' >>"$1"; done
}

# game_over_shown NAME: the Game Over screen shows in a fresh capture kept as
# $E2E_OUT/NAME. Its blue backdrop fills the window (play is a dark purple, a
# warp-in bright grey, name entry bright blobs on black).
game_over_shown() {
  local rgb
  window_shot "$1"
  rgb=$(convert "$E2E_OUT/$1" -scale 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' \
    info: 2>/dev/null)
  [ -n "$rgb" ] && awk -v rgb="$rgb" 'BEGIN { split(rgb, c, " "); exit !(c[3] > 50 && c[3] > 3 * c[1] && c[3] > 3 * c[2]) }'
}

# lose_to_suicides NAME: presses the suicide key (Space) in a game that has
# started until the Game Over screen shows (kept as $E2E_OUT/NAME). A press
# made while a lost life plays out is flushed with it, so it presses again.
lose_to_suicides() {
  xdotool mousemove --window "$WINDOW" 440 455
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do
    key space
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
      game_over_shown "$1" && return 0
      game_running || fail "the program ended during the game"
      sleep 0.3
    done
  done
  fail "no Game Over screen after the suicides (see $E2E_OUT/$1)"
}

# wait_game_over_ends NAME: waits until the Game Over screen has gone.
wait_game_over_ends() {
  local deadline=$((SECONDS + 30))
  while game_over_shown "$1"; do
    ((SECONDS < deadline)) || fail "the Game Over screen did not end"
    sleep 0.2
  done
}

# confirm_name_and_expect NAME SCREENSHOT: presses Return on name entry and
# checks that the Arcade table's first entry is NAME; then back to the main
# menu and "Quit", and the program must end by itself.
confirm_name_and_expect() {
  local stored
  key Return
  sleep 1
  game_running || fail "the program ended after name entry"
  window_shot "$2"
  stored=$(head -n 1 "$E2E_TMP/data/VA_01demo/hiscore.dat" | tr -d '\r')
  [ "$stored" = "$1" ] || fail "name entry stored \"$stored\" where \"$1\" was typed"
  e2e_log "name entry stored \"$stored\""
  click 440 405  # "back" on the Arcade page
  click 440 365  # "back" on the Play page
  sleep 0.3
  click 440 295  # "Quit"
  wait_exit 20
}

# stop_game TIMEOUT: asks the program to end (as closing its window does) and
# waits; fails when it does not end in time or ends with an error status.
stop_game() {
  local timeout=${1:-10} deadline status
  game_running || fail "the program is no longer running"
  kill -TERM "$GAME_PID"
  wait_exit "$timeout"
}

# wait_exit TIMEOUT [STATUS]: waits for the program to end by itself with
# status STATUS (0 unless given).
wait_exit() {
  local timeout=${1:-10} want=${2:-0} deadline status
  deadline=$((SECONDS + timeout))
  while game_running; do
    if ((SECONDS >= deadline)); then
      # Leave a trace of where it hangs for whoever reads the log.
      if command -v gdb >/dev/null 2>&1; then
        gdb -batch -p "$GAME_PID" -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)' | head -80 >&2
      fi
      fail "the program did not end within ${timeout}s"
    fi
    sleep 0.1
  done
  wait "$GAME_PID"
  status=$?
  GAME_PID=""
  [ "$status" -eq "$want" ] || fail "the program ended with status $status, expected $want"
}

# Stops the program and the X server (runs at exit).
stop_all() {
  local pid
  for pid in "$GAME_PID" "$XVFB_PID"; do
    [ -n "$pid" ] || continue
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null
      for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  done
  GAME_PID=""
  XVFB_PID=""
  if [ -n "$WATCHDOG_PID" ]; then
    pkill -TERM -P "$WATCHDOG_PID" sleep 2>/dev/null
    kill -TERM "$WATCHDOG_PID" 2>/dev/null
    wait "$WATCHDOG_PID" 2>/dev/null
    WATCHDOG_PID=""
  fi
  if [ -n "${E2E_TMP:-}" ] && [ -d "$E2E_TMP" ]; then
    if [ "${E2E_KEEP:-0}" = 1 ]; then
      e2e_log "kept $E2E_TMP"
    else
      rm -rf "$E2E_TMP"
    fi
  fi
}
