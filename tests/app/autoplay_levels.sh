#!/usr/bin/env bash
# The autoplay player through the first three levels from a fresh install, headless: it wins them,
# quits through the menu, prints its summary, and the saved progress shows level 4 open.
set -euo pipefail
hunt=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$hunt" --autoplay --headless --seed 1 --until-level 3 --max-seconds 3600 --data-dir "$dir/data" \
  --events "$dir/events.jsonl" > "$dir/out" || fail "exit code $?"
summary=$(cat "$dir/out")
echo "$summary"
[[ $summary =~ ^autoplay:\ won\ ([0-9]+),\ lost\ ([0-9]+) ]] || fail "no summary line"
won=${BASH_REMATCH[1]}
[ "$won" -ge 3 ] || fail "won $won levels"
[[ $summary =~ highest\ level\ won\ 3, ]] || fail "the highest level won is not 3"
grep -q '"event":"quit"' "$dir/events.jsonl" || fail "the player did not quit through the menu"
grep -q '"reason":"max-seconds"' "$dir/events.jsonl" && fail "the time limit ran out"
for level in 1 2 3; do
  grep -q "\"event\":\"autoplay\",\"level\":$level,\"result\":\"won\"" "$dir/events.jsonl" || fail "level $level not won"
done
[ "$(grep -c '"event":"resident"' "$dir/events.jsonl")" -ge 3 ] || fail "no resident line after each level"

db=$dir/data/prefs.sqlite3
value() { sqlite3 "$db" "select value from prefs where key='$1'"; }
[ "$(value mode1)" = 4 ] || fail "mode1 holds '$(value mode1)', not 4"
[ "$(value 1stInstall)" = 1 ] || fail "1stInstall holds '$(value 1stInstall)'"
coins=$(value coins)
[ "${coins:-0}" -gt 50 ] || fail "the coins saved are '$coins'"
[[ $summary =~ coins\ $coins, ]] || fail "the summary's coins do not match the saved $coins"
echo "ok"
