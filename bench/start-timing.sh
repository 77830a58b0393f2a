#!/bin/sh
# How long the game takes from process start to its first drawn frame (the loading scene) and to
# the first drawn frame of the start screen, at 540 x 960 with Mesa's software renderer: a few
# runs on whatever cores are free, then as many pinned to two cores. Each run starts from settings
# that have the first-run questions answered and a save past the tutorial, so the start screen
# follows the loading scene.
#   bench/start-timing.sh [build-dir] [runs]      (default build/release, 5; needs Xvfb or a display)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
export LP_NUM_THREADS=2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT INT TERM

once() {
  rm -rf "${data:?}"/*
  printf '{"initialLaunch":1,"music":1,"prefsVersion":1,"sound":1,"terms":1,"consent":1}' \
    >"$data/settings.prefs.json"
  printf '{"version":1,"completeTutorial":true}' >"$data/gameData.json"
  # Nearly seven seconds of frames: the loading and the start sequence take a few of them.
  "$@" scripts/xvfb-run-tests -- "$build/src/app/lightfoot" --data-dir "$data" --width 540 \
    --height 960 --frames 400 >/dev/null 2>&1
  sed -n 's/.*First frame drawn \([0-9.]*\) s.*/\1/p; s/.*Start screen first drawn \([0-9.]*\) s.*/\1/p' \
    "$data/lightfoot.log" | tr '\n' ' '
}

report() {
  label=$1 prefix=$2
  first="" start="" i=0
  while [ "$i" -lt "$runs" ]; do
    # shellcheck disable=SC2086 # the prefix is a command and its arguments
    times=$(once $prefix)
    first="$first ${times%% *}"
    start="$start $(echo "$times" | cut -d' ' -f2)"
    i=$((i + 1))
  done
  echo "$label first frame (s):$first"
  echo "$label start screen (s):$start"
}

report "free  " env
report "pinned" "taskset -c 0,1"
