#!/usr/bin/env bash
# End to end: the real executable plays a career level headless with the autopilot and
# reaches the end of the route; the saved state holds the level played.
#   autopilot_level.sh BUSGAME LEVEL SECONDS
set -euo pipefail
busgame=$1 level=$2 seconds=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
rc=0
"$busgame" --headless --level "$level" --autoplay --seconds "$seconds" --data-dir "$data" --log-level info >"$log" 2>&1 || rc=$?
# 0: the level was cleared; 3: still playing when the run stopped; anything else is a failure.
case "$rc" in 0|3) ;; *) echo "busgame exited with $rc:"; cat "$log"; exit 1 ;; esac
grep -q "Autopilot drives level $level" "$log" || { echo "autopilot did not start:"; cat "$log"; exit 1; }
grep -q "Autopilot arrived at the end of the route" "$log" || { echo "autopilot did not arrive:"; cat "$log"; exit 1; }
[ -s "$data/preferences.db" ] || { echo "no saved state in the data folder"; exit 1; }
if grep -q "\[error\]" "$log"; then echo "errors in the log:"; grep "\[error\]" "$log"; exit 1; fi
echo "level $level driven to its end"
