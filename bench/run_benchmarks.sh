#!/usr/bin/env bash
# The fill benchmark and the frame benchmarks in one go, on SDL's offscreen
# driver: the fill limit at 640 x 480 and 1024 x 768, then every frame
# benchmark, which prints each frame's time and its ratio to the floor the
# fill figures of the same run predict.
#
#   bench/run_benchmarks.sh [BUILD_DIR]
#
# Without BUILD_DIR it installs what the build needs and makes the release
# build (build/release) first, so it works from a fresh checkout.
#
# The real program's frame times under an X server come from
# bench/game_frames/game_frames.sh (it takes a few minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  "$root/scripts/install-deps.sh"
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)")
fi
build=$(cd "${1:-$root/build/release}" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/fizz-bench.XXXXXX")
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy

for size in 640x480 1024x768; do
  echo "== fill limit, $size"
  # The frame benchmarks time their frames back to back: so are the fills.
  "$build/bench/fill/fill_bench" --size "$size" --unpaced --out "$out/fill-$size.txt"
  echo
done
for size in 640x480 1024x768; do
  echo "== game frames, $size"
  "$build/bench/wave_frame/wave_frame_offscreen" --size "$size" --costs "$out/fill-$size.txt"
  echo
done
echo "== feedback layer, 1024x768"
"$build/bench/feedback_layer/feedback_layer_bench" "$out/fill-1024x768.txt"
echo
echo "== renderer, 1024x768"
"$build/bench/renderer/renderer_bench" "$out/fill-1024x768.txt"
