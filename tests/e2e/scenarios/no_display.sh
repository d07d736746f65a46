# Started with no X or Wayland display (over ssh without forwarding, say),
# the program says so in one line on standard error and ends with status 1
# within seconds, instead of waiting at a window nobody can see. It starts no
# X server: it must run where Xvfb is missing too.
export XDG_DATA_HOME="$E2E_TMP/data"
mkdir -p "$XDG_DATA_HOME"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$PROGRAM" >"$E2E_TMP/game.log" 2>"$E2E_TMP/errors.log" &
GAME_PID=$!
e2e_log "started $PROGRAM with no display (pid $GAME_PID)"
wait_exit 10 1

errors=$(cat "$E2E_TMP/errors.log")
[ "$(wc -l <"$E2E_TMP/errors.log")" -eq 1 ] || fail "expected one line on standard error, got: $errors"
grep -q "no display could be opened" <<<"$errors" || fail "the error does not say that no display opened: $errors"
grep -q "set DISPLAY or WAYLAND_DISPLAY" <<<"$errors" || fail "the error does not say how to get a display: $errors"
# Standard output holds what start-up prints before it opens the first
# window, and nothing more.
[ "$(tr -d '\r' <"$E2E_TMP/game.log")" = "tRender : Initialise OK" ] ||
  fail "standard output is not just the first status line: $(cat "$E2E_TMP/game.log")"
# Start-up ended before its file steps.
[ ! -e "$XDG_DATA_HOME/VA_01demo" ] || fail "the settings folder was created without a display"
e2e_log "the program said: $errors"
