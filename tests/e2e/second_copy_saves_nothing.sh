#!/usr/bin/env bash
# End to end: two copies of the game on one data folder. The second copy plays, says once that
# its progress will not be saved and leaves the file alone, so the first copy's progress stays
# whole; once the first copy has quit, the next start saves again.
#   second_copy_saves_nothing.sh BUSGAME
set -euo pipefail
busgame=$1
work=$(mktemp -d)
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
data="$work/data"
db="$data/preferences.db"
value() { sqlite3 "$db" "select value from prefs where key = '$1'" 2>/dev/null || true; }

# The first copy plays level 0 for far longer than this test runs and is stopped by a signal.
"$busgame" --headless --data-dir "$data" --level 0 --seconds 100000 >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 300); do
  [ "$(value SelectedLevel)" = 0 ] && break
  kill -0 "$first" 2>/dev/null || { echo "the first copy ended early:"; cat "$work/first.log"; exit 1; }
  sleep 0.1
done
[ "$(value SelectedLevel)" = 0 ] || { echo "the first copy never saved its level"; exit 1; }
cash=$(value Cash)

rc=0
"$busgame" --headless --data-dir "$data" --level 1 --seconds 3 >"$work/second.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "the second copy exited $rc:"; cat "$work/second.log"; exit 1; }
said=$(grep -c "progress will not be saved: .*in use by another copy of the game" "$work/second.log" || true)
[ "$said" -eq 1 ] || { echo "the second copy said it $said times, not once:"; cat "$work/second.log"; exit 1; }
[ "$(value SelectedLevel)" = 0 ] || { echo "the second copy selected level $(value SelectedLevel) in the file"; exit 1; }

kill -TERM "$first"
rc=0
wait "$first" || rc=$?
first=""
[ "$rc" -eq 0 ] || { echo "the first copy exited $rc after the second:"; cat "$work/first.log"; exit 1; }
if grep -q "progress will not be saved" "$work/first.log"; then
  echo "the first copy stopped saving:"; cat "$work/first.log"; exit 1
fi
[ "$(sqlite3 "$db" 'pragma integrity_check')" = ok ] || { echo "the store is damaged"; exit 1; }
[ "$(value SelectedLevel)" = 0 ] && [ "$(value Cash)" = "$cash" ] ||
  { echo "the first copy's progress changed: level $(value SelectedLevel), cash $(value Cash), was $cash"; exit 1; }

"$busgame" --headless --data-dir "$data" --level 1 --seconds 0.5 >"$work/third.log" 2>&1 ||
  { echo "the next start did not run:"; cat "$work/third.log"; exit 1; }
! grep -q "progress will not be saved" "$work/third.log" || { echo "the next start still did not save:"; cat "$work/third.log"; exit 1; }
[ "$(value SelectedLevel)" = 1 ] || { echo "the next start did not save its level"; exit 1; }
echo "a second copy on the same data folder plays without saving and the first copy's progress stays"
