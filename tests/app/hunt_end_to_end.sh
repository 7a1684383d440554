#!/usr/bin/env bash
# Runs the hunt executable headless with a script and checks the event stream and the saved file.
set -euo pipefail
hunt=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$dir/script" <<'SCRIPT'
frames 2
prefs set coins int 123
state
nonsense here
quit
SCRIPT
"$hunt" --headless --data-dir "$dir/data" --exec "$dir/script" --events "$dir/events.jsonl" \
  || fail "exit code $?"

saved=$(sqlite3 "$dir/data/prefs.sqlite3" "select type, value from prefs where key='coins'")
[ "$saved" = "int|123" ] || fail "prefs file holds '$saved'"

events=$dir/events.jsonl
grep -q '"event":"scene","index":0' "$events" || fail "no scene event"
grep -q '"command":"prefs set","ok":true' "$events" || fail "no prefs answer"
grep -q '"command":"nonsense","ok":false' "$events" || fail "no error line for an unknown command"
tail -n 1 "$events" | grep -q '"event":"quit"' || fail "the stream does not end with quit"
while IFS= read -r line; do
  case $line in '{"t":'*'"frame":'*'}') ;; *) fail "line without t and frame: $line" ;; esac
done < "$events"

# From launch: the loading scene hands over to the menu, which shows a new install.
printf 'wait 2.5\nstate\nquit\n' > "$dir/menu"
"$hunt" --headless --data-dir "$dir/fresh" --exec "$dir/menu" --events "$dir/menu.jsonl" || fail "menu run"
state=$(grep '"command":"state"' "$dir/menu.jsonl")
echo "$state" | grep -q '"scene":1' || fail "not in the menu after 2.5 s"
echo "$state" | grep -q '"totalCoins":"50"' || fail "a new install does not show 50 coins"
echo "$state" | grep -q '{"mode":1,"locked":false,"open":\[1\]}' || fail "mode 1 is not open at level 1 only"
echo "$state" | grep -q '{"mode":2,"locked":true,"open":\[\]}' || fail "mode 2 is not locked"

# The C key saves the screen as a PNG of the screen's size beside the application data folder.
printf 'wait 1\nkey c\nquit\n' > "$dir/shot"
"$hunt" --headless --data-dir "$dir/shots" --exec "$dir/shot" --events "$dir/shot.jsonl" || fail "screenshot run"
grep -q '"event":"screenshot".*"ok":true' "$dir/shot.jsonl" || fail "no working screenshot event"
pictures=("$dir"/shots/app/screenshots/screencapture_*.png)
[ ${#pictures[@]} -eq 1 ] && [ -f "${pictures[0]}" ] || fail "expected one picture, found ${pictures[*]}"
file "${pictures[0]}" | grep -q 'PNG image data, 1920 x 1080, 8-bit/color RGB' || fail "not a 1920x1080 PNG"

# Bad options: a clear message and a non-zero exit.
if "$hunt" --headless --frame-time -1 2> "$dir/err"; then fail "accepted a negative frame time"; fi
grep -qi "frame-time" "$dir/err" || fail "no message naming the bad option"
if "$hunt" --headless --exec "$dir/missing" 2> "$dir/err"; then fail "accepted a missing script"; fi
# Non-finite values and a folder as the command file are refused with exit code 2.
for bad in "--frame-time nan" "--max-seconds nan" "--max-seconds inf" "--exec $dir"; do
  set +e
  # shellcheck disable=SC2086
  timeout 20 "$hunt" --headless --data-dir "$dir/bad" $bad > /dev/null 2> "$dir/err"
  code=$?
  set -e
  [ "$code" -eq 2 ] || fail "'$bad' gave exit code $code, not 2"
  [ -s "$dir/err" ] || fail "'$bad' gave no message"
done
echo "ok"
