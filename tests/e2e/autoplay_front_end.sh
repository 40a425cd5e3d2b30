#!/usr/bin/env bash
# End to end: --autoplay alone plays as a player would, twice on one data folder. The first run
# answers the consent question, walks the menu to level 0, clears it and comes back to the
# menu; the second run goes on to level 1. Afterwards the saved state shows level 0 completed
# (ticked on the level screen) and level 1 unlocked.
#   autoplay_front_end.sh BUSGAME SECONDS
set -euo pipefail
busgame=$1 seconds=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
db="$data/preferences.db"
run() { # run N: the log of run N is $data/run-N.log; its exit code is checked by the caller
  "$busgame" --headless --autoplay --seconds "$seconds" --data-dir "$data" >"$data/run-$1.log" 2>&1
}
expect() { # expect LOG TEXT...: each text appears in the log, in this order
  local log=$1 line=0 found
  shift
  for text in "$@"; do
    found=$(grep -n -F "$text" "$log" | cut -d: -f1 | awk -v after="$line" '$1 > after { print; exit }')
    [ -n "$found" ] || { echo "missing (in order) in the log: $text"; cat "$log"; exit 1; }
    line=$found
  done
}
screens() { # screens LEVEL: the screens a run passes to play LEVEL and come back
  echo "Autoplay: menu play screen"
  echo "Autoplay: level screen, choosing level $1"
  echo "Autoplay: vehicle selection"
  echo "Autoplay: playing level $1"
  echo "Autoplay: level cleared"
  echo "Autoplay: leaving through the clear dialogue's Menu button"
  echo "Autoplay: back in the menu"
}

rc=0
run 1 || rc=$?
[ "$rc" -eq 0 ] || { echo "the first run did not clear its level (exit $rc):"; cat "$data/run-1.log"; exit 1; }
mapfile -t first < <(screens 0)
expect "$data/run-1.log" "Autoplay: consent answered" "${first[@]}"

rc=0
run 2 || rc=$?
[ "$rc" -eq 0 ] || { echo "the second run did not clear its level (exit $rc):"; cat "$data/run-2.log"; exit 1; }
mapfile -t second < <(screens 1)
expect "$data/run-2.log" "${second[@]}"
# The question is asked once only.
if grep -q "Autoplay: consent answered" "$data/run-2.log"; then
  echo "the second run was asked for consent again:"
  cat "$data/run-2.log"
  exit 1
fi

value() { sqlite3 "$db" "select value from prefs where key = '$1'"; }
[ "$(value Level_0_Completed)" = 1 ] || { echo "Level_0_Completed is not set"; exit 1; }
[ "$(value Level_1_Unlocked)" = 1 ] || { echo "Level_1_Unlocked is not set"; exit 1; }
grep -h "Autoplay:" "$data/run-1.log" "$data/run-2.log"
