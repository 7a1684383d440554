#!/usr/bin/env bash
# The headless game needs no window libraries: `hunt` does not link SDL or OpenGL, and a headless
# run, a screenshot included, loads neither (the dynamic loader's own record says what it loads).
# A windowed run is handed to hunt-window beside it, which does link them.
set -euo pipefail
hunt=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
window_libraries='lib(SDL2|GL|EGL|GLX|OpenGL|GLdispatch)[-.]'

if ldd "$hunt" | grep -E "$window_libraries"; then fail "hunt links a window library"; fi
ldd "$(dirname "$hunt")/hunt-window" | grep -qE 'libSDL2' || fail "hunt-window does not link SDL"

printf 'frames 3\nscreenshot shot.png\nstate\n' > "$dir/script"
LD_DEBUG=files LD_DEBUG_OUTPUT="$dir/loader" "$hunt" --headless --exec "$dir/script" --data-dir "$dir/data" \
  --events "$dir/events" 2> "$dir/err" || fail "headless run: exit code $?: $(cat "$dir/err")"
[ -f "$dir/data/shot.png" ] || fail "no screenshot: $(cat "$dir/events")"
grep -q '"command":"screenshot","ok":true' "$dir/events" || fail "the screenshot failed: $(cat "$dir/events")"
ls "$dir"/loader* > /dev/null 2>&1 || fail "the loader wrote no record"
if grep -hE "file=.*$window_libraries" "$dir"/loader*; then fail "a headless run loaded a window library"; fi
echo "ok: hunt links and loads no window library"
