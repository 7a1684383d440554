#!/usr/bin/env bash
# scripts/run on a given build of hunt: with a display it plays in the window, without one it plays
# headless and shows the run, saying which; --headless plays headless even with a display. The
# screenshot's size tells the two apart: the window's size in the window, the screen's headless.
set -euo pipefail
run=$1
hunt=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The screenshot lands in each run's own data folder and is taken out of it for the checks.
printf 'wait 0.5\nscreenshot shot.png\n' > "$dir/script"
play() {  # name, environment..., then -- and options for hunt
  local name=$1 environment=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  rm -rf "$dir/shot.png" "$dir/data"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${environment[@]}" HUNT_BINARY="$hunt" "$run" --max-seconds 2 \
    --frame-time 0.05 --width 320 --height 180 --exec "$dir/script" --data-dir "$dir/data" "$@" > "$dir/$name.out" 2> "$dir/$name.err" \
    || fail "$name: exit code $?: $(cat "$dir/$name.err")"
  if [ -f "$dir/data/shot.png" ]; then mv "$dir/data/shot.png" "$dir/shot.png"; fi
  [ -f "$dir/shot.png" ] || fail "$name: no screenshot: $(cat "$dir/$name.out" "$dir/$name.err")"
}

# A display (drawn off screen, so the test needs none).
play window DISPLAY=:77 SDL_VIDEODRIVER=offscreen
head -n 1 "$dir/window.out" | grep -qx 'A display is available: the autoplay player plays in the window.' \
  || fail "window: $(head -n 1 "$dir/window.out")"
file "$dir/shot.png" | grep -q 'PNG image data, 320 x 180' || fail "window: not the window's picture: $(file "$dir/shot.png")"
grep -q '"event":"stopped","reason":"max-seconds"' "$dir/window.out" || fail "window: the run did not end at its limit"
grep -q '^autoplay: won' "$dir/window.err" || fail "window: no autoplay summary"

# No display.
play none
head -n 1 "$dir/none.out" | grep -qx 'No display: the autoplay player plays headless.' \
  || fail "none: $(head -n 1 "$dir/none.out")"
file "$dir/shot.png" | grep -q 'PNG image data, 1920 x 1080' || fail "none: not the headless frame: $(file "$dir/shot.png")"
grep -q '^autoplay: won' "$dir/none.out" || fail "none: no autoplay summary"
grep -q '^The first three levels, as they went:$' "$dir/none.out" || fail "none: no account of the run"
grep -q '^\[0.05s #1\] \* scene {"index":0}$' "$dir/none.out" || fail "none: the events are not shown one readable line each"

# --headless with a display.
play asked DISPLAY=:77 SDL_VIDEODRIVER=offscreen -- --headless
head -n 1 "$dir/asked.out" | grep -qx 'Headless, as asked: the autoplay player plays without a window.' \
  || fail "asked: $(head -n 1 "$dir/asked.out")"
file "$dir/shot.png" | grep -q 'PNG image data, 1920 x 1080' || fail "asked: not the headless frame: $(file "$dir/shot.png")"
echo "ok"
