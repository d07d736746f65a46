# Under a file-size limit of 0 (`ulimit -f 0`, as some sandboxes and shared
# machines set) no file can get a byte: every save fails as on a full disk.
# The program reaches its setup window and its game screen, says once on
# standard error that it cannot save, keeps its folder free of half-written
# files, and ends cleanly when asked.
start_xvfb
export XDG_DATA_HOME="$E2E_TMP/data" XDG_CACHE_HOME="$E2E_TMP/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
settings="$XDG_DATA_HOME/VA_01demo"
# Only the program is limited: what it prints goes through pipes to readers
# outside the limit.
(ulimit -f 0 && SDL_AUDIODRIVER=dummy exec "$PROGRAM") \
  > >(cat >"$E2E_TMP/game.log") 2> >(tee "$E2E_TMP/errors.log" >&2) &
GAME_PID=$!
e2e_log "started $PROGRAM under ulimit -f 0 (pid $GAME_PID)"

wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # start-up's file steps are done by then
wait_region_drawn limit-setup-window.png 0 0 320 60 30  # the dialog, not the loading screen
screenshot limit-setup.png
sleep 2
game_running || fail "the program ended at the setup window"

said=$(grep -c "cannot write" "$E2E_TMP/errors.log")
[ "$said" -eq 1 ] || fail "expected one line saying a file cannot be written, got $said: $(cat "$E2E_TMP/errors.log")"
grep -qF "cannot write \"$settings/.settings.dat\": File too large" "$E2E_TMP/errors.log" ||
  fail "the message does not name .settings.dat and the size limit: $(cat "$E2E_TMP/errors.log")"
# The empty score tables could be made; nothing else got a byte, and no
# temporary file is left.
for table in hiscore.dat Mission.dat survivalscore.dat; do
  expect_file "$settings/$table"
done
[ ! -e "$settings/.settings.dat" ] || fail ".settings.dat exists although nothing could be written"
leftovers=$(find "$settings" -name '*.tmp.*')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"

# The game goes on: Return opens the game screen.
key Return
wait_window "VA_01" 60
wait_drawn limit-game-window.png 30
game_running || fail "the program ended on the game screen"
stop_game 20
