#!/usr/bin/env bash
# End to end: a level the autopilot cannot finish still ends the run. Level 0 is changed so that
# its checkpoint gate stands off the route: the autopilot reaches the route's end, the level's
# destination never opens, and the pilot gives up, says why and the run exits 1 (failed) long
# before the run's time limit.
#   autoplay_gives_up.sh BUSGAME CONTENT_DIR
set -euo pipefail
busgame=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
levels="$work/content/levels/levels.json"
# The first checkpoint of the file is level 0's, on the lane at x 2: move it up a side street.
perl -0pi -e 's/("checkpoints": \[\s*\{\s*"position": \[\s*2\.0,\s*0\.0,\s*)-2\.5/${1}60.0/' "$levels"
! cmp -s "$levels" "$content/levels/levels.json" || { echo "could not move level 0's checkpoint"; exit 1; }
log="$work/run.log"
rc=0
BUSGAME_CONTENT_DIR="$work/content" "$busgame" --headless --level 0 --autoplay --seconds 1200 \
  --data-dir "$work/data" --log-level info >"$log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || { echo "expected the failed exit code 1, got $rc:"; cat "$log"; exit 1; }
grep -q "Autopilot gives up: the route's end was reached" "$log" || { echo "no reason given:"; cat "$log"; exit 1; }
grep -q "Autoplay: level failed" "$log" || { echo "the level was not reported failed:"; cat "$log"; exit 1; }
stopped=$(sed -n 's/.*Stopped after [0-9]* frames, \([0-9]*\)\..*/\1/p' "$log")
[ -n "$stopped" ] && [ "$stopped" -lt 600 ] || { echo "the run went on for ${stopped:-?} s"; exit 1; }
grep "Autopilot gives up" "$log"
