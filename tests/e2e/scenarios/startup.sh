# The first run: start-up writes the settings folder, the video-setup window
# appears, Return opens the game screen, and the program ends cleanly when
# asked to close.
start_xvfb
start_game "$PROGRAM"

wait_window "Fizzwick Video Setup" 60
expect_window_size 320 220
expect_output "tRender : Initialise OK"
wait_output "tRender : Create OK" 60
# The dialog picture, not a black window.
wait_drawn startup-setup-window.png 30
screenshot startup-setup.png

# Start-up has finished when the dialog shows: the folder holds every
# settings and score file, the settings with their default lines and the
# score tables empty.
settings="$XDG_DATA_HOME/VA_01demo"
[ -d "$settings" ] || fail "no settings folder $settings"
expect_file "$settings/.settings.dat" 17
expect_file "$settings/joyconfig.dat" 6
expect_file "$settings/joyconfig2.dat" 3
expect_file "$settings/joyconfig3.dat" 1
for table in hiscore.dat Mission.dat survivalscore.dat; do
  expect_file "$settings/$table"
  [ ! -s "$settings/$table" ] || fail "$table is not empty on the first run"
done
# Every line of a settings file ends in CR LF.
for f in .settings.dat joyconfig.dat joyconfig2.dat joyconfig3.dat; do
  if grep -qv $'\r$' "$settings/$f"; then fail "$f has a line not ended by CR LF"; fi
done

# Return starts the game at the dialog's first choice.
key Return
wait_window "VA_01" 60
wait_no_window "Fizzwick Video Setup" 10
# The main menu draws on the game screen.
wait_drawn startup-game-window.png 30
screenshot startup-game.png

stop_game 20
