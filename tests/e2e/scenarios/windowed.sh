# The setup dialog's choices: 640 x 480 and window, then the Start button,
# open a 640 x 480 window titled "VA_01".
start_xvfb
start_game "$PROGRAM"

wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # start-up done: the dialog reads the mouse
wait_drawn windowed-setup-window.png 30
click 70 40    # the 640 x 480 row
click 220 78   # the window row
click 262 198  # Start
wait_window "VA_01" 60
expect_window_size 640 480
wait_no_window "Fizzwick Video Setup" 10
wait_drawn windowed-game-window.png 30
screenshot windowed-game.png

stop_game 20
