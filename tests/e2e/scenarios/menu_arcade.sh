# From the setup dialog through the main menu into an Arcade game and back:
# 640 x 480 window, Start, "Play Fizzwick", "Arcade Mode", "Play Arcade
# Mode!", a few seconds of play with keys and mouse, Escape and "Exit to
# menu" in the pause menu to end the game; then a second game lost to the
# suicide key, with keys pressed on the Game Over screen before a name is
# typed; then "back", "back" and "Quit". The ship faces the pointer, the
# name stored is the one typed, and the settings files must come out whole.
start_xvfb
settings="$E2E_TMP/data/VA_01demo"
# A score table that any score beats, so the lost game opens name entry.
mkdir -p "$settings"
table_any_score_beats "$settings/hiscore.dat"
start_game "$PROGRAM"

wait_window "Fizzwick Video Setup" 60
wait_output "tRender : Create OK" 60  # the files are done by then
for f in joyconfig.dat joyconfig2.dat joyconfig3.dat; do cp "$settings/$f" "$E2E_TMP/$f.before"; done
wait_region_drawn menu-setup.png 0 0 320 60 30  # the dialog, not the loading screen
click 70 40    # the 640 x 480 row
click 220 78   # the window row
click 262 198  # Start
wait_window "VA_01" 60
expect_window_size 640 480
wait_splash_over menu-splash.png 2 2 60  # the title splash runs 101 frames
wait_drawn menu-top.png 30

# Menu buttons sit at x 430 and their row's y (scale 1 at 640 x 480).
click 440 85   # "Play Fizzwick"
click 440 125  # "Arcade Mode"
window_shot menu-arcade-page.png
click 440 65   # "Play Arcade Mode!"
sleep 2
game_running || fail "the program ended when the game started"
# The ship waits at the middle (320, 240) and turns to face the pointer: its
# white-hot nose is on the pointer's side. The pointer stays 60 pixels off
# the ship's row, so the cursor's cross lines miss the area looked at.
expect_ship_faces_pointer 480 300 right ship-faces-right.png
expect_ship_faces_pointer 160 180 left ship-faces-left.png
for k in w a s d Left Up; do
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  xdotool keydown "$k"
  sleep 0.3
  xdotool keyup "$k"
done
for p in "100 100" "500 120" "520 400" "120 380"; do
  # shellcheck disable=SC2086
  click $p
done
xdotool mousemove --window "$WINDOW" 320 200 mousedown 1
sleep 1
xdotool mouseup 1
window_shot menu-playing.png
game_running || fail "the program ended during play"
# The pause menu shows the frozen frame's lower-right quarter in the
# upper-left quarter of the window and leaves the lower-left quarter black
# (the cursor is kept away from it). An Escape made while a life-loss
# sequence plays is flushed with it, so press again until the menu shows.
paused() {
  local dark resume
  window_shot pause-menu.png
  dark=$(convert "$E2E_OUT/pause-menu.png" -crop 300x200+10+260 +repage -colorspace Gray \
    -format '%[fx:maxima]' info: 2>/dev/null)
  resume=$(convert "$E2E_OUT/pause-menu.png" -crop 130x16+430+50 +repage -colorspace Gray \
    -format '%[fx:maxima]' info: 2>/dev/null)
  # The lower-left black and the "Resume" button drawn (a warp-in alone is
  # dark at the lower left too).
  [ -n "$dark" ] && [ -n "$resume" ] && awk -v d="$dark" -v r="$resume" 'BEGIN { exit !(d == 0 && r > 0.5) }'
}
xdotool mousemove --window "$WINDOW" 440 455
opened=0
for _ in 1 2 3 4 5 6; do
  key Escape
  sleep 0.5
  if paused; then
    opened=1
    break
  fi
  sleep 1
done
[ "$opened" = 1 ] || fail "Escape did not open the pause menu (see $E2E_OUT/pause-menu.png)"
click 440 455  # "Exit to menu"
# arcade_page_shown NAME: the Arcade page of the menu shows in a fresh capture
# kept as $E2E_OUT/NAME: its white "Difficulty" heading at (410, 150). Play
# draws nothing white there (its brightest sprites are coloured).
arcade_page_shown() {
  local white
  window_shot "$1"
  white=$(convert "$E2E_OUT/$1" -crop 110x22+410+148 +repage -separate -evaluate-sequence min \
    -threshold 85% -format '%[fx:mean]' info: 2>/dev/null)
  [ -n "$white" ] && awk -v w="$white" 'BEGIN { exit !(w > 0.05) }'
}
# The game ends a few frames after the pause menu closes: a slow build needs
# longer, and a click made before the menu is back lands in the game.
deadline=$((SECONDS + 30))
until arcade_page_shown menu-after-game.png; do
  game_running || fail "the program ended with the game instead of returning to the menu"
  ((SECONDS < deadline)) || fail "the menu did not come back after \"Exit to menu\" (see $E2E_OUT/menu-after-game.png)"
  sleep 0.3
done

# A second game, lost at once to the suicide key.
click 440 65  # "Play Arcade Mode!"
sleep 2
arcade_page_shown second-game.png && fail "the second game did not start (see $E2E_OUT/second-game.png)"
lose_to_suicides game-over.png
# Keys pressed on the Game Over screen count for nothing in the name.
key space x
game_over_shown game-over-keys.png || fail "the keys were not pressed on the Game Over screen (see $E2E_OUT/game-over-keys.png)"
wait_game_over_ends game-over-end.png
sleep 0.5
window_shot name-entry-open.png
typed="Moe 7"
type_text "$typed"
sleep 0.5
window_shot name-entry-typed.png
confirm_name_and_expect "$typed" menu-after-name-entry.png

# Every settings file is whole: ".settings.dat" is a full save of numbers,
# the joypad files are as start-up wrote them, no temporary file is left.
expect_file "$settings/.settings.dat" 19
grep -qvE $'^-?[0-9]+\r$' "$settings/.settings.dat" && fail ".settings.dat holds a line that is not a number"
progress=$(sed -n 16p "$settings/.settings.dat" | tr -d '\r')
[ "$progress" = 0 ] || fail "progress saved as \"$progress\" after games that ended on wave 1"
for f in joyconfig.dat joyconfig2.dat joyconfig3.dat; do
  cmp -s "$settings/$f" "$E2E_TMP/$f.before" || fail "$f changed"
done
for f in hiscore.dat Mission.dat survivalscore.dat; do expect_file "$settings/$f"; done
leftover=$(find "$settings" -type f ! -name '*.dat' | head -n 1)
[ -z "$leftover" ] || fail "a stray file was left in the settings folder: $leftover"
