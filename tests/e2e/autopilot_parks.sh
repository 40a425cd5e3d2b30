#!/usr/bin/env bash
# End to end: the autopilot parks in a parking level headless within a bounded game time,
# touching nothing on the way (every chance left), and the saved state afterwards holds the
# level's completion and the next level's unlock.
#   autopilot_parks.sh BUSGAME LEVEL SECONDS
set -euo pipefail
busgame=$1 level=$2 seconds=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
db="$data/preferences.db"
rc=0
"$busgame" --headless --level "$level" --autopilot --seconds "$seconds" --data-dir "$data" >"$log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "the parking level was not cleared (exit $rc):"; cat "$log"; exit 1; }
grep -q "Autopilot parks in level $level" "$log" || { echo "the parking manoeuvre did not drive:"; cat "$log"; exit 1; }
grep -q "Autoplay: level cleared" "$log" || { echo "no clear in the log:"; cat "$log"; exit 1; }
if grep -q "Parking: hit" "$log"; then
  echo "the vehicle touched obstacles:"
  grep "Parking: hit" "$log"
  exit 1
fi
value() { sqlite3 "$db" "select value from prefs where key = '$1'"; }
[ "$(value "Level_${level}_Completed")" = 1 ] || { echo "Level_${level}_Completed is not set"; exit 1; }
[ "$(value "Level_$((level + 1))_Unlocked")" = 1 ] || { echo "Level_$((level + 1))_Unlocked is not set"; exit 1; }
grep -E "Autoplay:" "$log"
