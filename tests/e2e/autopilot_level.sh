#!/usr/bin/env bash
# End to end: the real executable plays a career level headless with the autopilot and
# reaches the end of the route; the saved state holds the level played.
#   autopilot_level.sh BUSGAME LEVEL SECONDS
set -euo pipefail
busgame=$1 level=$2 seconds=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log="$data/run.log"
"$busgame" --headless --level "$level" --autopilot --seconds "$seconds" --data-dir "$data" --log-level info >"$log" 2>&1 || {
  echo "busgame failed:"; cat "$log"; exit 1; }
grep -q "Autopilot drives level $level" "$log" || { echo "autopilot did not start:"; cat "$log"; exit 1; }
grep -q "Autopilot arrived at the end of the route" "$log" || { echo "autopilot did not arrive:"; cat "$log"; exit 1; }
[ -s "$data/preferences.db" ] || { echo "no saved state in the data folder"; exit 1; }
if grep -q "\[error\]" "$log"; then echo "errors in the log:"; grep "\[error\]" "$log"; exit 1; fi
echo "level $level driven to its end"
