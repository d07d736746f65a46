#!/usr/bin/env bash
# Frame times of the real, unchanged program under a private X server.
#
#   game_frames.sh [-p PROGRAM]... [-t TOOLS_DIR] [-r RUNS] [-s SIZES] [-o OUT_DIR]
#
# Starts each PROGRAM (default: the fizzwick beside TOOLS_DIR) with the frame
# probe preloaded, in a fresh settings folder holding progress up to wave 50
# and a score table any score beats, and drives it with xdotool through the
# setup dialog to these scenes, marking each in the probe's log:
#   menu      the main menu
#   warp1     the warp-in that opens wave 1
#   wave1     ordinary play on wave 1 (ship moving, firing)
#   names     name entry after the game is lost (suicides until it is)
#   warp50    the warp-in that opens wave 50 (chosen in the start-wave menu)
#   wave50    play on wave 50 (the boss, the asteroid belt, the feedback layer)
# SIZES lists the screens, WxH followed by w (window) or f (full screen), by
# default "640x480w 1024x768f". Before the runs of each size, the fill
# benchmark measures this machine's fill costs on the same X server, so every
# scene's cost is printed as a ratio to its floor (see bench/fill). With
# several programs the runs alternate between them, so their figures share
# the machine's load. The table gives the median of RUNS runs (default 3).
#
# TOOLS_DIR is a release build directory with the probe, the report tool and
# the fill benchmark (default: build/release of this source tree).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
tools=$source_root/build/release
programs=()
runs=3
sizes="640x480w 1024x768f"
out=""
while getopts "p:t:r:s:o:" opt; do
  case $opt in
    p) programs+=("$(cd "$(dirname "$OPTARG")" && pwd)/$(basename "$OPTARG")") ;;
    t) tools=$(cd "$OPTARG" && pwd) ;;
    r) runs=$OPTARG ;;
    s) sizes=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,25p' "$0" >&2; exit 2 ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || programs=("$tools/fizzwick")
probe=$tools/bench/frame_probe/libfizz_frame_probe.so
report=$tools/bench/game_frames/frame_report
fill_bench=$tools/bench/fill/fill_bench
for f in "$probe" "$report" "$fill_bench" "${programs[@]}"; do
  [ -e "$f" ] || { echo "game_frames: missing $f (build the release preset first)" >&2; exit 1; }
done

# The whole measurement may take a while; the helpers' watchdog ends it.
export E2E_TIMEOUT=${E2E_TIMEOUT:-7200}
# shellcheck source=../../tests/e2e/lib.sh
source "$source_root/tests/e2e/lib.sh"
e2e_init
out=${out:-$PWD/game_frames_out}
mkdir -p "$out"
E2E_OUT=$out
start_xvfb

LOG=""
SCENES=""
frames_logged() { grep -c '^F' "$LOG" 2>/dev/null || echo 0; }
# Name entry shows: the last three frames logged each cleared the screen.
in_name_entry() { (($(tail -n 3 "$LOG" | awk '$1 == "F" && $15 > 0' | wc -l) >= 3)); }

# wait_frames N [TIMEOUT]: until the program has presented N more frames.
wait_frames() {
  local n=$1 timeout=${2:-120} start deadline
  start=$(frames_logged)
  deadline=$((SECONDS + timeout))
  while (($(frames_logged) < start + n)); do
    game_running || fail "the program ended"
    ((SECONDS < deadline)) || fail "fewer than $n frames within ${timeout}s"
    sleep 0.1
  done
}

# mark NAME KIND / end_mark: a scene begins and ends (SIGUSR1 to the program).
mark() {
  echo "$1 $2" >>"$SCENES"
  kill -USR1 "$GAME_PID"
  sleep 0.05
}
end_mark() {
  kill -USR1 "$GAME_PID"
  sleep 0.05
}

# Screen geometry: the scale of the game screen and where it lands in the
# window (letterboxed in full screen), to click at canvas pixels.
SCALE=1
BOX_X=0 BOX_Y=0 BOX_W=640 BOX_H=480 GAME_W=640 GAME_H=480
set_geometry() {
  GAME_W=$1 GAME_H=$2
  SCALE=$(awk -v w="$GAME_W" 'BEGIN { print w / 640 }')
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  if ((WIDTH * GAME_H <= HEIGHT * GAME_W)); then
    BOX_W=$WIDTH BOX_H=$((WIDTH * GAME_H / GAME_W))
  else
    BOX_H=$HEIGHT BOX_W=$((HEIGHT * GAME_W / GAME_H))
  fi
  BOX_X=$(((WIDTH - BOX_W) / 2)) BOX_Y=$(((HEIGHT - BOX_H) / 2))
}
# to_window X Y: canvas pixels to window pixels.
to_window() {
  awk -v x="$1" -v y="$2" -v bx=$BOX_X -v by=$BOX_Y -v bw=$BOX_W -v bh=$BOX_H -v w=$GAME_W -v h=$GAME_H \
    'BEGIN { printf "%d %d\n", bx + (x + 0.5) * bw / w, by + (y + 0.5) * bh / h }'
}
# menu_button ROW: clicks the menu button of that logical row (x 430).
menu_button() {
  local cx cy
  cx=$(awk -v s="$SCALE" 'BEGIN { printf "%d", 430 * s + 10 }')
  cy=$(awk -v s="$SCALE" -v r="$1" 'BEGIN { printf "%d", r * s + 6 }')
  # shellcheck disable=SC2046
  click $(to_window "$cx" "$cy")
  sleep 0.3
}
# aim_at X Y: the pointer to logical playfield coordinates.
aim_at() {
  local cx cy
  cx=$(awk -v s="$SCALE" -v x="$1" 'BEGIN { printf "%d", x * s }')
  cy=$(awk -v s="$SCALE" -v y="$2" 'BEGIN { printf "%d", y * s }')
  # shellcheck disable=SC2046
  xdotool mousemove --window "$WINDOW" $(to_window "$cx" "$cy")
}

# play FRAMES: flies the ship about and aims around for that many frames.
play() {
  local target start i=0
  start=$(frames_logged)
  target=$((start + $1))
  local points=("200 150" "450 150" "450 350" "200 350")
  local keys=(Left Up Right Down)
  while (($(frames_logged) < target)); do
    game_running || fail "the program ended during play"
    # shellcheck disable=SC2086
    aim_at ${points[$((i % 4))]}
    xdotool keydown "${keys[$((i % 4))]}"
    sleep 0.4
    xdotool keyup "${keys[$((i % 4))]}"
    i=$((i + 1))
  done
}

# The settings folder of a player who reached wave 50 (progress 10), with
# Tab for the suicide key (it types nothing, so a press that lands on the
# Game Over screen or in name entry leaves the name alone), and a score table
# whose every entry any score beats.
write_settings() {
  local dir=$1/VA_01demo
  mkdir -p "$dir"
  printf '%s\r\n' 1 1 1 0 0 0 1 87 83 65 68 1 2 3 4 10 0 0 0 >"$dir/.settings.dat"
  printf '%s\r\n' 1 9 0 >"$dir/joyconfig2.dat"
  : >"$dir/hiscore.dat"
  for _ in 1 2 3 4 5 6 7 8 9; do printf 'Nobody\r\n-1\r\n' >>"$dir/hiscore.dat"; done
}

# session PROGRAM SIZE TAG: one run of the program through every scene.
session() {
  local program=$1 size=$2 tag=$3 w h mode
  w=${size%x*}
  h=${size#*x}
  mode=${h: -1}
  h=${h%?}
  LOG=$out/$tag.log
  SCENES=$out/$tag.scenes
  : >"$SCENES"
  local data=$E2E_TMP/data-$tag
  rm -rf "$data"
  write_settings "$data"
  XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy FIZZ_PROBE_LOG=$LOG LD_PRELOAD=$probe \
    "$program" >"$E2E_TMP/game.log" 2>&1 &
  GAME_PID=$!
  e2e_log "$tag: $program at $size (pid $GAME_PID)"

  wait_window "Fizzwick Video Setup" 60
  wait_output "tRender : Create OK" 60
  wait_region_drawn "$tag-setup.png" 0 0 320 60 30
  if [ "$w" = 640 ]; then click 70 40; else click 70 77; fi
  if [ "$mode" = f ]; then click 220 39; else click 220 78; fi
  click 262 198
  wait_window "VA_01" 60
  set_geometry "$w" "$h"
  aim_at 320 470
  wait_frames 130 60  # the title splash

  mark menu span
  wait_frames 480
  end_mark
  window_shot "$tag-menu.png"

  menu_button 80   # "Play Fizzwick"
  menu_button 120  # "Arcade Mode"
  mark warp1 warp
  menu_button 60   # "Play Arcade Mode!"
  wait_frames 60
  end_mark
  wait_frames 40   # the rest of the intro
  mark wave1 span
  play 600
  end_mark
  window_shot "$tag-wave1.png"

  # Suicides until the game is lost, however many lives play has left (a
  # press made while a lost life plays out is dropped): each runs 220
  # frames, then the Game Over screen 300, then name entry, the first screen
  # since the menu's splash that clears every frame.
  aim_at 320 470
  local deadline=$((SECONDS + 180)) waited presses=0
  until in_name_entry; do
    ((SECONDS < deadline)) || fail "no name entry after $presses presses of the suicide key"
    game_running || fail "the program ended before name entry"
    key Tab
    presses=$((presses + 1))
    for ((waited = 0; waited < 24; waited++)); do
      in_name_entry && break
      wait_frames 10
    done
  done
  e2e_log "$tag: name entry after $presses presses of the suicide key"
  mark names span
  wait_frames 480
  end_mark
  window_shot "$tag-names.png"
  type_text "BENCH"
  sleep 0.3
  key Return
  wait_frames 30

  menu_button 100  # "Continue Game" on the Arcade page
  mark warp50 warp
  menu_button 340  # "Wave 50"
  wait_frames 60
  end_mark
  wait_frames 40
  mark wave50 span
  play 600
  end_mark
  window_shot "$tag-wave50.png"

  stop_game 20
  # The new entry beats every stored one, so it is the table's first record.
  local stored
  stored=$(head -n 2 "$data/VA_01demo/hiscore.dat" 2>/dev/null | tr -d '\r' | paste -sd ' ')
  if [ "${stored% *}" = BENCH ]; then
    e2e_log "$tag: name entry stored \"BENCH\" (score ${stored##* })"
  else
    e2e_log "$tag: name entry stored \"${stored% *}\" where \"BENCH\" was typed"
  fi
  echo "$tag: \"${stored% *}\"" >>"$out/names.txt"
  "$report" "$LOG" "$SCENES" "$COSTS" >"$out/$tag.report" || fail "no report for $tag"
}

results=$out/results.txt
: >"$results"
: >"$out/names.txt"
for ((run = 1; run <= runs; run++)); do
  for size in $sizes; do
    w=${size%x*}
    h=${size#*x}
    h=${h%?}
    full=()
    [ "${size: -1}" = f ] && full=(--fullscreen)
    COSTS=$out/fill-$size-run$run.txt
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$fill_bench" --size "${w}x$h" "${full[@]}" --out "$COSTS" \
      >"$out/fill-$size-run$run.out" 2>&1 || fail "the fill benchmark failed (see $out/fill-$size-run$run.out)"
    for p in "${!programs[@]}"; do
      tag=p$p-$size-run$run
      session "${programs[$p]}" "$size" "$tag"
      sed "s|^|program $p size $size run $run |" "$out/$tag.report" >>"$results"
    done
  done
done

# Medians over the runs, per program, size and scene.
echo
for p in "${!programs[@]}"; do echo "program $p: ${programs[$p]}"; done
printf '%-8s %-11s %-7s %6s %7s %8s %9s %6s %8s\n' program size scene fps late_% cost_ms floor_ms ratio probe_ms
awk '
  BEGIN { split("menu warp1 wave1 names warp50 wave50", order, " "); for (i in order) rank[order[i]] = i }
  { key = $2 " " $4 " " $8; keys[key] = 1; n[key]++
    for (i = 9; i < NF; i += 2) v[key, $i, n[key]] = $(i + 1) }
  function median(key, field,   m, a, i, j, t) {
    m = n[key]
    for (i = 1; i <= m; i++) a[i] = v[key, field, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  END {
    for (key in keys) {
      split(key, k, " ")
      printf "%s\t%d\t%s\t%-8s %-11s %-7s %6.1f %7.1f %8.2f %9.2f %6.2f %8.2f\n", k[2], rank[k[3]], k[1], k[1], k[2],
        k[3], median(key, "fps"), median(key, "late_pct"), median(key, "cost_ms"), median(key, "floor_ms"),
        median(key, "ratio"), median(key, "probe_ms")
    }
  }' "$results" | sort -t$'\t' -k1,1 -k2,2n -k3,3n | cut -f4-
echo
echo "names stored by name entry (\"BENCH\" typed):"
cat "$out/names.txt"
echo "per-run figures and logs: $out"
