# The setup dialog's Quit button ends the program without opening the game
# screen.
start_xvfb
start_game "$PROGRAM"

wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60
click 157 198  # Quit
wait_exit 20
[ -z "$(find_window "VA_01")" ] || fail "the game screen opened after Quit"
