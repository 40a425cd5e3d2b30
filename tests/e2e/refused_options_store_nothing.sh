#!/usr/bin/env bash
# End to end: a refused option value stops the game with exit code 2 and one line naming the
# option, before the data folder is even created; a level written with a leading zero is the
# decimal level, and that one is what the saved state selects.
#   refused_options_store_nothing.sh BUSGAME
set -euo pipefail
busgame=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

refused() {
  local data="$work/refused" rc=0
  "$busgame" --headless --data-dir "$data" "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq 2 ] || { echo "'$*' exited $rc, not 2:"; cat "$work/out" "$work/err"; exit 1; }
  [ ! -e "$data" ] || { echo "'$*' wrote to the data folder:"; ls -la "$data"; exit 1; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { echo "'$*' did not say one line:"; cat "$work/err"; exit 1; }
  grep -q -- "$1 '$2'" "$work/err" || { echo "'$*' did not name the option and value:"; cat "$work/err"; exit 1; }
}
refused --level 99999
refused --level -1
refused --seconds nan
refused --frame-seconds nan
refused --seed 18446744073709551616

data="$work/played"
"$busgame" --headless --data-dir "$data" --level 010 --seconds 0.5 >"$work/out" 2>&1 ||
  { echo "--level 010 did not run:"; cat "$work/out"; exit 1; }
selected=$(sqlite3 "$data/preferences.db" "select value from prefs where key = 'SelectedLevel'")
[ "$selected" = 10 ] || { echo "--level 010 selected level '$selected', not 10"; exit 1; }
echo "refused values stored nothing; --level 010 played level 10"
