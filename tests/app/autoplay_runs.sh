#!/usr/bin/env bash
# The autoplay player end to end: the same seed gives the same event stream (by its hash), another
# seed another one, and the summary is on standard output with the events in their file.
set -euo pipefail
hunt=$1
seconds=${2:-40}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # seed, name
  "$hunt" --autoplay --seed "$1" --max-seconds "$seconds" --data-dir "$dir/$2" --events "$dir/$2.jsonl" \
    > "$dir/$2.out" || fail "exit code $? for $2"
  grep -o '"hash":"[0-9a-f]\{16\}"' "$dir/$2.jsonl" | tail -n 1
}
first=$(run 1 first)
again=$(run 1 again)
other=$(run 2 other)
[ -n "$first" ] || fail "no hash in the summary event"
[ "$first" = "$again" ] || fail "seed 1 gave $first, then $again"
[ "$first" != "$other" ] || fail "seeds 1 and 2 gave the same $first"
cmp -s "$dir/first.jsonl" "$dir/again.jsonl" && fail "two runs wrote the same bytes: no machine measurement in them?"

grep -q '^autoplay: won [0-9]*, lost [0-9]*' "$dir/first.out" || fail "no summary line: $(cat "$dir/first.out")"
grep -q 'hash [0-9a-f]\{16\}$' "$dir/first.out" || fail "the summary line does not end with the hash"
grep -q '"event":"autoplay","press":"play"' "$dir/first.jsonl" || fail "the player never pressed play"
grep -q '"event":"autoplay","level":1,"start":true' "$dir/first.jsonl" || fail "the player never started level 1"
tail -n 1 "$dir/first.jsonl" | grep -q '"event":"summary"' || fail "the stream does not end with the summary"

# A level it cannot win (the console strikes the player down every two seconds) is played the
# other way after three losses, and after twelve the player says it is stuck and exits with 3.
for _ in $(seq 150); do printf 'wait 2\nhurt 1000\n'; done > "$dir/strike"
status=0
"$hunt" --autoplay --seed 1 --max-seconds 600 --data-dir "$dir/stuck" --exec "$dir/strike" \
  --events "$dir/stuck.jsonl" > "$dir/stuck.out" || status=$?
[ "$status" -eq 3 ] || fail "a stuck player exited with $status, not 3"
grep -q '^autoplay: stuck: level 1 lost 12 times in a row$' "$dir/stuck.out" || fail "no stuck line: $(cat "$dir/stuck.out")"
grep -q '"event":"autoplay","level":1,"start":true,"headShots":false,"approach":"feel bites"' "$dir/stuck.jsonl" \
  || fail "the approach never changed"
grep -q '"event":"autoplay","level":1,"stuck":true,"losses":12' "$dir/stuck.jsonl" || fail "no stuck event"
grep -q '"reason":"max-seconds"' "$dir/stuck.jsonl" && fail "the time limit ran out first"
echo "ok"
