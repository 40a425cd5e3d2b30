#!/usr/bin/env bash
# End to end: with every career level already cleared, --autoplay alone finds nothing to play on
# the level screen, says so, and ends the run as failed instead of waiting.
#   autoplay_front_end_nothing_left.sh BUSGAME
set -euo pipefail
busgame=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
# A returning player who answered the consent question and cleared the whole career.
rows="('FirstTime', 0, 1), ('personalizedAds', 0, 1)"
for level in $(seq 0 99); do
  rows="$rows, ('Level_${level}_Unlocked', 0, 1), ('Level_${level}_Completed', 0, 1)"
done
sqlite3 "$data/preferences.db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
                                INSERT INTO prefs VALUES $rows;"
rc=0
"$busgame" --headless --autoplay --seconds 300 --data-dir "$data" >"$log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || { echo "the run did not end as failed (exit $rc):"; cat "$log"; exit 1; }
grep -q "Autoplay: gave up at the level screen: every career level is cleared or locked" "$log" ||
  { echo "the reason is not in the log:"; cat "$log"; exit 1; }
if grep -q "Autoplay: playing level" "$log"; then
  echo "a level was played:"
  cat "$log"
  exit 1
fi
grep "Autoplay:" "$log"
