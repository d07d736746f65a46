# A player on a German keyboard layout holds "<" (the key beside left Shift,
# which has no game key code) from the Game Over screen until name entry has
# been open 1.5 s: its auto-repeat types nothing there. Released, the name
# typed after it is the one stored.
start_xvfb
require_tools setxkbmap
setxkbmap -display "$DISPLAY" de || fail "cannot set the German keyboard layout"
settings="$E2E_TMP/data/VA_01demo"
mkdir -p "$settings"
table_any_score_beats "$settings/hiscore.dat"
start_game "$PROGRAM"

wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60
wait_region_drawn held-setup.png 0 0 320 60 30
click 70 40    # the 640 x 480 row
click 220 78   # the window row
click 262 198  # Start
wait_window "VA_01" 60
wait_splash_over held-splash.png 2 2 60
wait_drawn held-menu.png 30
click 440 85   # "Play Fizzwick"
click 440 125  # "Arcade Mode"
click 440 65   # "Play Arcade Mode!"
sleep 2
lose_to_suicides held-game-over.png

xdotool windowfocus "$WINDOW" >/dev/null 2>&1
xdotool keydown less || fail "cannot press <"
wait_game_over_ends held-game-over-end.png
sleep 1.5
window_shot held-name-entry.png
xdotool keyup less
sleep 0.3
type_text "Ann"
sleep 0.3
window_shot held-name-typed.png
confirm_name_and_expect Ann held-menu-after.png
