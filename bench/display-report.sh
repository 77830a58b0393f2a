#!/bin/sh
# The display figures of the game: drawn frame times of the menu and of a level in play at
# 540 x 960 and 1080 x 1920, the time from process start to the first drawn frame, and the peak
# resident memory, with Mesa's software renderer on two threads pinned to two cores.
#   bench/display-report.sh [build-dir]      (default build/release; needs Xvfb or a display)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
export LP_NUM_THREADS=2

run() {
  taskset -c 0,1 scripts/xvfb-run-tests -- "$@" 2>&1 | grep -E '^mode|Maximum resident|Elapsed'
}

for size in "540 960" "1080 1920"; do
  width=${size% *} height=${size#* }
  for mode in menu play; do
    run "$build/bench/bench_game_frames" --width "$width" --height "$height" --mode "$mode" --frames 600
  done
done

# The game itself: one drawn frame, then it quits; wall time and peak memory of the whole run.
data=$(mktemp -d)
printf '{"initialLaunch":1,"music":1,"prefsVersion":1,"sound":1,"terms":1,"consent":1}' \
  >"$data/settings.prefs.json"
run /usr/bin/time -v "$build/src/app/lightfoot" --data-dir "$data" --frames 1
rm -rf "$data"
