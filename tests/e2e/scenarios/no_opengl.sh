# An X display without OpenGL (the server has no GLX): the program says so in
# one line and ends with status 1 within seconds, instead of failing later or
# showing nothing.
start_xvfb -extension GLX
start_game "$PROGRAM"
wait_exit 10 1
output=$(tr -d '\r' <"$E2E_TMP/game.log")
[ "$(head -n 1 <<<"$output")" = "tRender : Initialise OK" ] || fail "the first status line is missing"
[ "$(wc -l <<<"$output")" -eq 2 ] || fail "expected the status line and one error line"
error=$(tail -n 1 <<<"$output")
grep -q "^Fizzwick: cannot open the 320 x 220 setup window: the display has no usable OpenGL" <<<"$error" ||
  fail "the error does not say that OpenGL is missing: $error"
[ -z "$(find_window "Fizzwick Video Setup")" ] || fail "a setup window is left on the screen"
e2e_log "the program said: $error"
