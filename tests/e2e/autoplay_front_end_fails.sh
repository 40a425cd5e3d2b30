#!/usr/bin/env bash
# End to end: --autoplay alone walks the menu to level 0, the level is lost, and the run comes
# back to the menu and exits with the failed code 1. Two ways to lose it:
#   timeout  level 0 is given a 4 s countdown: time runs out, the failure dialogue opens and its
#            Menu button takes the run back;
#   stuck    level 0's checkpoint gate stands off the route: the autopilot gives up while the
#            level is still being played, so no dialogue opens and the level's own way back to
#            the menu is taken.
#   autoplay_front_end_fails.sh BUSGAME CONTENT_DIR timeout|stuck
set -euo pipefail
busgame=$1 content=$2 how=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
levels="$work/content/levels/levels.json"
case "$how" in
timeout) # the first level of the file is level 0
  perl -0pi -e 's/"useTimer": false,(\s*)"levelTime": \d+/"useTimer": true,${1}"levelTime": 4/' "$levels" ;;
stuck) # the first checkpoint of the file is level 0's, on the lane at x 2: move it up a side street
  perl -0pi -e 's/("checkpoints": \[\s*\{\s*"position": \[\s*2\.0,\s*0\.0,\s*)-2\.5/${1}60.0/' "$levels" ;;
*) echo "unknown way to lose: $how"; exit 2 ;;
esac
! cmp -s "$levels" "$content/levels/levels.json" || { echo "could not change level 0 ($how)"; exit 1; }

log="$work/run.log"
rc=0
BUSGAME_CONTENT_DIR="$work/content" "$busgame" --headless --autoplay --seconds 1200 --data-dir "$work/data" \
  --log-level info >"$log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || { echo "expected the failed exit code 1, got $rc:"; cat "$log"; exit 1; }

expect() { # expect TEXT...: each text appears in the log, in this order
  local line=0 found
  for text in "$@"; do
    found=$(grep -n -F "$text" "$log" | cut -d: -f1 | awk -v after="$line" '$1 > after { print; exit }')
    [ -n "$found" ] || { echo "missing (in order) in the log: $text"; cat "$log"; exit 1; }
    line=$found
  done
}
case "$how" in
timeout) way="Autoplay: leaving through the failure dialogue's Menu button" ;;
stuck) way="Autoplay: leaving the level without a dialogue" ;;
esac
expect "Autoplay: consent answered" "Autoplay: level screen, choosing level 0" "Autoplay: playing level 0" \
  "Autoplay: level failed" "$way" "Autoplay: back in the menu"
if grep -q -e "Autoplay: level cleared" -e "Autoplay: gave up" "$log"; then
  echo "the run did not end by losing the level:"
  cat "$log"
  exit 1
fi
if [ "$how" = stuck ]; then
  grep -q "Autopilot gives up" "$log" || { echo "the autopilot did not give up:"; cat "$log"; exit 1; }
fi
grep -h -e "Autoplay:" -e "Autopilot gives up" "$log"
