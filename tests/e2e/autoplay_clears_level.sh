#!/usr/bin/env bash
# End to end: the autopilot clears a career level headless within a bounded game time, and the
# saved state afterwards holds the unlock, the completion and the cash the results screen paid.
# With STOPS, the bus also served that many bus stops on the way; with MAX_STRAY, the vehicle
# never strayed further than that (metres) from its lane's line outside junction turns; with
# RULES=kept, every traffic rule on the results screen carries a green tick.
#   autoplay_clears_level.sh BUSGAME LEVEL SECONDS [STOPS] [MAX_STRAY] [RULES]
set -euo pipefail
busgame=$1 level=$2 seconds=$3 stops=${4:-} max_stray=${5:-} rules=${6:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
db="$data/preferences.db"
# A returning player's folder: the first-run gift was given on an earlier start, so the cash
# afterwards is what this level paid.
sqlite3 "$db" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
               INSERT INTO prefs VALUES ('FirstTime', 0, 1);"
rc=0
"$busgame" --headless --level "$level" --autoplay --seconds "$seconds" --data-dir "$data" >"$log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "the level was not cleared (exit $rc):"; cat "$log"; exit 1; }
awarded=$(sed -n 's/.*Autoplay: the results screen awarded \([0-9-]*\) cash.*/\1/p' "$log")
[ -n "$awarded" ] || { echo "no results screen in the log:"; cat "$log"; exit 1; }
value() { sqlite3 "$db" "select value from prefs where key = '$1'"; }
next=$((level + 1))
[ "$(value "Level_${next}_Unlocked")" = 1 ] || { echo "Level_${next}_Unlocked is not set"; exit 1; }
[ "$(value "Level_${level}_Completed")" = 1 ] || { echo "Level_${level}_Completed is not set"; exit 1; }
# An award of nothing writes nothing, and the game reads a missing Cash as 0.
cash=$(value Cash)
[ "${cash:-0}" = "$awarded" ] || { echo "Cash ${cash:-0} is not the $awarded the results screen paid"; exit 1; }
if [ -n "$stops" ]; then
  grep -q "Autoplay: bus stop $stops of $stops" "$log" || { echo "the bus did not serve $stops stops:"; cat "$log"; exit 1; }
fi
if [ -n "$max_stray" ]; then
  lane=$(grep "Autopilot kept its lane" "$log" || true)
  [ -n "$lane" ] || { echo "no lane-keeping report in the log:"; cat "$log"; exit 1; }
  read -r left right < <(echo "$lane" | sed -n 's/.*at most \([0-9.]*\) m left and \([0-9.]*\) m right.*/\1 \2/p')
  awk -v l="$left" -v r="$right" -v m="$max_stray" 'BEGIN { exit !(l <= m && r <= m) }' ||
    { echo "strayed from the lane: $lane (allowed $max_stray m)"; exit 1; }
fi
if [ "$rules" = kept ]; then
  if grep -q "Results: rule broken" "$log"; then
    echo "the results screen shows broken rules:"; grep -E "Rule verdict|Results: rule" "$log"; exit 1
  fi
fi
grep -E "Autoplay:|kept its lane|Results: rule" "$log"
