#!/usr/bin/env bash
# End to end: a fresh start without options opens the title screen and waits for the consent
# answer; a level started straight from the command line on a fresh folder gets the same
# first-run settings and gift as the menu gives, and its device tier is decided as at boot.
#   first_start.sh BUSGAME
set -euo pipefail
busgame=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
value() { sqlite3 "$1/preferences.db" "select value from prefs where key = '$2'"; }

mkdir "$work/title"
"$busgame" --headless --data-dir "$work/title" --seconds 8 >"$work/title.log" 2>&1 ||
  { echo "the title screen did not run:"; cat "$work/title.log"; exit 1; }
grep -q "Boot: waiting for the consent answer" "$work/title.log" ||
  { echo "the first start did not ask for consent:"; cat "$work/title.log"; exit 1; }
if grep -q "Boot: loading the main menu" "$work/title.log"; then
  echo "the menu loaded before the consent answer:"; cat "$work/title.log"; exit 1
fi

mkdir "$work/level"
"$busgame" --headless --data-dir "$work/level" --level 0 --seconds 0.5 >"$work/level.log" 2>&1 ||
  { echo "--level 0 did not run:"; cat "$work/level.log"; exit 1; }
for key in Sound Music Vibrations FirstTime "Vehicle 0"; do
  [ "$(value "$work/level" "$key")" = 1 ] || { echo "$key is not 1 after a first --level start"; exit 1; }
done
[ "$(value "$work/level" Cash)" = 5000 ] || { echo "Cash is $(value "$work/level" Cash), not the 5000 gift"; exit 1; }
"$busgame" --headless --data-dir "$work/level" --level 0 --seconds 0.5 >"$work/again.log" 2>&1
[ "$(value "$work/level" Cash)" = 5000 ] || { echo "the gift was given twice"; exit 1; }

mkdir "$work/small"
"$busgame" --headless --data-dir "$work/small" --memory-mb 900 --level 0 --seconds 0.5 >"$work/small.log" 2>&1 ||
  { echo "--level 0 on a small device did not run:"; cat "$work/small.log"; exit 1; }
[ "$(value "$work/small" LowEnd)" = 1 ] || { echo "a --level start on 900 MB did not decide the low-end tier"; exit 1; }
[ "$(value "$work/level" LowEnd)" = 0 ] || { echo "a --level start on this machine is not 'not low-end'"; exit 1; }
echo "the title screen waits for consent; --level on a fresh folder writes the first-run defaults once and decides the tier"
