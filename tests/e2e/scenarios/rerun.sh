# Later runs keep the settings; only a missing "hiscore.dat" marks a first run,
# which writes the default settings again.
start_xvfb
settings="$E2E_TMP/data/VA_01demo"

start_game "$PROGRAM"
wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # the files are done by then
stop_game 20
expect_file "$settings/.settings.dat" 17
cp "$settings/.settings.dat" "$E2E_TMP/defaults.dat"

# Settings of the player's own: every option 0. The score table is there, so
# this is not a first run and the file must stay as it is.
for _ in $(seq 17); do printf '0\r\n'; done >"$settings/.settings.dat"
cp "$settings/.settings.dat" "$E2E_TMP/own.dat"
printf 'Ann\r\n1000\r\n' >"$settings/hiscore.dat"
start_game "$PROGRAM"
wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # the files are done by then
stop_game 20
cmp -s "$settings/.settings.dat" "$E2E_TMP/own.dat" || fail "a later run changed .settings.dat"
[ "$(cat "$settings/hiscore.dat")" = $'Ann\r\n1000\r' ] || fail "a later run changed hiscore.dat"

# Without the score table the next run is a first run again.
rm "$settings/hiscore.dat" "$settings/joyconfig2.dat"
start_game "$PROGRAM"
wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # the files are done by then
stop_game 20
cmp -s "$settings/.settings.dat" "$E2E_TMP/defaults.dat" || fail "a first run did not write the default settings"
expect_file "$settings/hiscore.dat"
[ ! -s "$settings/hiscore.dat" ] || fail "the new hiscore.dat is not empty"
expect_file "$settings/joyconfig2.dat" 3
